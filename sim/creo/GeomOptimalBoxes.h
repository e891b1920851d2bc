// Optimal boxes of shapes (internal to sim/creo), as OpenCASCADE's
// BRepBndLib::AddOptimal makes them (no triangulation, no tolerance), with
// the pieces of all shapes bounded side by side.
//
// AddOptimal bounds a shape piece by piece (each face, each edge outside
// faces, each vertex outside edges, each on its own) and widens the box by
// each piece's box in turn. This bounds the pieces on several threads and
// widens in that same order, so the box is the library's to the last bit.
#pragma once

#include <Bnd_Box.hxx>
#include <TopoDS_Shape.hxx>

#include <cstddef>
#include <vector>

namespace sim {

class GeomOptimalBoxes {
 public:
  explicit GeomOptimalBoxes(const std::vector<TopoDS_Shape>& shapes);

  // Widens the box as BRepBndLib::AddOptimal(shapes[k], box, false, false)
  // does.
  void AddTo(std::size_t k, Bnd_Box& box) const;

 private:
  std::vector<Bnd_Box> pieces_;
  std::vector<std::size_t> firstPiece_;  // per shape, and one past the last
};

}  // namespace sim
