/*
 * Copies a shape's topology from the bottom up. CopyOf makes an empty copy of each TShape, copies
 * its children recursively, adds them, and caches the result under the original TShape's address,
 * so a shared piece is copied once and stays shared. The constructor copies the whole shape.
 * Copied then maps any piece of the original to its copy, taking the original's location and
 * orientation, and throws for pieces the copy never reached.
 */
#include "sim/creo/GeomTopologyCopy.h"

#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include "sim/creo/GeomError.h"

namespace sim {
namespace {

TopoDS_Shape WithTShape(const Handle(TopoDS_TShape)& tshape, const TopoDS_Shape& as) {
  TopoDS_Shape shape;
  shape.TShape(tshape);
  shape.Location(as.Location(), false);
  shape.Orientation(as.Orientation());
  return shape;
}

// A new piece with the original's own data and no children: an edge keeps
// its curves (not its polygons), a vertex its point, a face its surface.
TopoDS_Shape EmptyCopy(const TopoDS_Shape& original) {
  // Copied unplaced and forward, so the TShape holds no placement; WithTShape puts the location
  // and orientation back.
  TopoDS_Shape copy = original.Located(TopLoc_Location()).Oriented(TopAbs_FORWARD).EmptyCopied();
  copy.Closed(original.Closed());
  copy.Orientable(original.Orientable());
  copy.Infinite(original.Infinite());
  copy.Convex(original.Convex());
  // Faces also keep their natural-restriction flag, which the empty copy does not carry over.
  if (original.ShapeType() == TopAbs_FACE)
    BRep_Builder().NaturalRestriction(TopoDS::Face(copy), BRep_Tool::NaturalRestriction(TopoDS::Face(original)));
  return copy;
}

}  // namespace

GeomTopologyCopy::GeomTopologyCopy(const TopoDS_Shape& shape) {
  if (!shape.IsNull()) shape_ = WithTShape(CopyOf(shape), shape);
}

TopoDS_Shape GeomTopologyCopy::Copied(const TopoDS_Shape& original) const {
  const auto found = copies_.find(original.TShape().get());
  if (found == copies_.end()) throw GeomError("a shape outside the copy");
  return WithTShape(found->second, original);
}

const Handle(TopoDS_TShape)& GeomTopologyCopy::CopyOf(const TopoDS_Shape& original) {
  const auto found = copies_.find(original.TShape().get());
  // A TShape met again through another parent reuses its copy, which keeps shared pieces shared.
  if (found != copies_.end()) return found->second;
  TopoDS_Shape copy = EmptyCopy(original);
  BRep_Builder builder;
  const bool edge = original.ShapeType() == TopAbs_EDGE;
  // The vertex parameter is read on the unplaced forward edge, the same frame in which the copy
  // was made.
  const TopoDS_Shape before = original.Located(TopLoc_Location()).Oriented(TopAbs_FORWARD);
  for (TopoDS_Iterator it(original, false, false); it.More(); it.Next()) {
    const TopoDS_Shape& child = it.Value();
    TopoDS_Shape copiedChild = WithTShape(CopyOf(child), child);
    builder.Add(copy, copiedChild);
    // A vertex learns its parameter on the new edge as on the old.
    if (edge) {
      const TopoDS_Vertex vertex = TopoDS::Vertex(copiedChild);
      builder.UpdateVertex(vertex, BRep_Tool::Parameter(TopoDS::Vertex(child), TopoDS::Edge(before)), TopoDS::Edge(copy),
                           BRep_Tool::Tolerance(TopoDS::Vertex(child)));
    }
  }
  // Marks the copy as no longer free to be modified, now that its children are added.
  copy.Free(false);
  // The map holds a Handle, which keeps every copy alive for the object's lifetime.
  return copies_.emplace(original.TShape().get(), copy.TShape()).first->second;
}

}  // namespace sim
