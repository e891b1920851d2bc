// The check each shape of a STEP file passes before it becomes a feature
// (internal to sim/step), as the CAD program checks what it imports: a face
// needs a bound whose loops are closed, a solid a closed boundary. A face
// that fails is left out; a solid that is not closed, or lost a face, is
// demoted to a quilt of its faces; each time a warning says what was done.
// The check is topological, in time linear in the shape's faces and edges.
#pragma once

#include <TopoDS_Shape.hxx>

#include <functional>
#include <string>

namespace simstep {

struct StepCheckedShape {
  TopoDS_Shape shape;  // null when nothing of it is left
  bool solid = false;  // a solid still; else a quilt
};

class StepShapeCheck {
 public:
  // How a warning names a shape: its entity in the file ("ADVANCED_FACE
  // #12"), empty when it has none.
  using Describe = std::function<std::string(const TopoDS_Shape&)>;
  using Warn = std::function<void(const std::string&)>;

  StepShapeCheck(Describe describe, Warn warn) : describe_(std::move(describe)), warn_(std::move(warn)) {}

  // A solid of the file, or what the reader made of one.
  StepCheckedShape Solid(const TopoDS_Shape& shape) const;
  // A free shell or face: the faces that pass (null when none does).
  TopoDS_Shape Quilt(const TopoDS_Shape& shape) const;

 private:
  // The shape without the faces that fail, each named in a warning.
  TopoDS_Shape GoodFaces(const TopoDS_Shape& shape, int& left) const;
  std::string Name(const TopoDS_Shape& shape, const char* otherwise) const;

  Describe describe_;
  Warn warn_;
};

}  // namespace simstep
