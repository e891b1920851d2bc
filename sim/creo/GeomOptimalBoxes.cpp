#include "sim/creo/GeomOptimalBoxes.h"

#include <BRepBndLib.hxx>
#include <TopExp_Explorer.hxx>

#include "sim/creo/ParallelFor.h"

namespace sim {
namespace {

// The pieces AddOptimal bounds one by one, in its order.
void AppendPieces(const TopoDS_Shape& shape, std::vector<TopoDS_Shape>& pieces) {
  for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) pieces.push_back(it.Current());
  for (TopExp_Explorer it(shape, TopAbs_EDGE, TopAbs_FACE); it.More(); it.Next()) pieces.push_back(it.Current());
  for (TopExp_Explorer it(shape, TopAbs_VERTEX, TopAbs_EDGE); it.More(); it.Next()) pieces.push_back(it.Current());
}

}  // namespace

GeomOptimalBoxes::GeomOptimalBoxes(const std::vector<TopoDS_Shape>& shapes) {
  std::vector<TopoDS_Shape> pieces;
  for (const TopoDS_Shape& shape : shapes) {
    firstPiece_.push_back(pieces.size());
    AppendPieces(shape, pieces);
  }
  firstPiece_.push_back(pieces.size());
  // A piece on its own is all its box holds: a face's, an edge's or a
  // vertex's own box, as AddOptimal makes it for that piece of a shape.
  pieces_.resize(pieces.size());
  ParallelFor(pieces.size(), [&](std::size_t i) { BRepBndLib::AddOptimal(pieces[i], pieces_[i], false, false); });
}

void GeomOptimalBoxes::AddTo(std::size_t k, Bnd_Box& box) const {
  for (std::size_t i = firstPiece_[k]; i < firstPiece_[k + 1]; ++i) {
    // AddOptimal skips a piece without geometry, and widens by the corners
    // of the others' boxes.
    if (pieces_[i].IsVoid()) continue;
    double xmin, ymin, zmin, xmax, ymax, zmax;
    pieces_[i].Get(xmin, ymin, zmin, xmax, ymax, zmax);
    box.Update(xmin, ymin, zmin, xmax, ymax, zmax);
  }
}

}  // namespace sim
