#include "sim/step/child/StepShapeCheck.h"

#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>

namespace simstep {
namespace {

// A wire that bounds its face: one with an edge on the face's boundary (not
// only edges lying inside it or outside).
bool Bounds(const TopoDS_Shape& wire) {
  for (TopoDS_Iterator it(wire); it.More(); it.Next())
    if (it.Value().Orientation() == TopAbs_FORWARD || it.Value().Orientation() == TopAbs_REVERSED) return true;
  return false;
}

// Why a face can't be kept, or null: it has no bound (the reader could not
// build one, and the face would be its whole, perhaps endless, surface), or
// a loop of its bound has an end that no other edge meets.
const char* FaceProblem(const TopoDS_Shape& face) {
  bool bounded = false;
  for (TopoDS_Iterator it(face); it.More(); it.Next()) {
    if (it.Value().ShapeType() != TopAbs_WIRE || !Bounds(it.Value())) continue;
    if (!BRep_Tool::IsClosed(it.Value())) return "has an open loop";
    bounded = true;
  }
  return bounded ? nullptr : "has no bound";
}

// Every shell of the shape closed: no edge of it borders only one face.
bool Closed(const TopoDS_Shape& shape) {
  if (shape.ShapeType() != TopAbs_SOLID && shape.ShapeType() != TopAbs_COMPSOLID) return false;
  bool any = false;
  for (TopExp_Explorer it(shape, TopAbs_SHELL); it.More(); it.Next()) {
    if (!BRep_Tool::IsClosed(it.Current())) return false;
    any = true;
  }
  return any;
}

TopoDS_Compound FacesOf(const TopoDS_Shape& shape) {
  BRep_Builder builder;
  TopoDS_Compound faces;
  builder.MakeCompound(faces);
  for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) builder.Add(faces, it.Current());
  return faces;
}

}  // namespace

std::string StepShapeCheck::Name(const TopoDS_Shape& shape, const char* otherwise) const {
  std::string name = describe_(shape);
  return name.empty() ? otherwise : name;
}

TopoDS_Shape StepShapeCheck::GoodFaces(const TopoDS_Shape& shape, int& left) const {
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  Handle(ShapeBuild_ReShape) without;
  for (int i = 1; i <= faces.Extent(); ++i) {
    const char* problem = FaceProblem(faces(i));
    if (!problem) continue;
    warn_(Name(faces(i), "a face") + " " + problem + ": the face was left out");
    if (without.IsNull()) without = new ShapeBuild_ReShape;
    without->Remove(faces(i));
  }
  if (without.IsNull()) {
    left = faces.Extent();
    return shape;
  }
  const TopoDS_Shape kept = without->Apply(shape);
  left = 0;
  for (TopExp_Explorer it(kept, TopAbs_FACE); it.More(); it.Next()) ++left;
  return kept;
}

StepCheckedShape StepShapeCheck::Solid(const TopoDS_Shape& shape) const {
  int left = 0;
  const TopoDS_Shape kept = GoodFaces(shape, left);
  if (left == 0) {
    warn_(Name(shape, "a solid") + " has no face left: the solid was left out");
    return {};
  }
  if (Closed(kept)) return {kept, true};
  warn_(Name(shape, "a solid") + " is not closed: it becomes a quilt of its faces");
  return {FacesOf(kept), false};
}

TopoDS_Shape StepShapeCheck::Quilt(const TopoDS_Shape& shape) const {
  int left = 0;
  const TopoDS_Shape kept = GoodFaces(shape, left);
  if (left > 0) return kept;
  // A face that is the whole quilt was named already.
  if (shape.ShapeType() != TopAbs_FACE) warn_(Name(shape, "a quilt") + " has no face left: the quilt was left out");
  return {};
}

}  // namespace simstep
