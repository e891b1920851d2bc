// A copy of a shape's topology (internal to sim/creo): new faces, wires,
// edges and vertices over the same surfaces and curves, holding no facets
// or polygons, so that meshing the copy leaves the original as it was.
//
// The copy reads as OpenCASCADE's own copy that shares the geometry
// (BRepBuilderAPI_Copy(shape, false, false)), at a small part of its cost:
// each edge keeps its curves and ranges, each vertex its parameter on each
// of its edges, each face its natural restriction. Shared pieces stay shared.
#pragma once

#include <TopoDS_Shape.hxx>
#include <TopoDS_TShape.hxx>

#include <unordered_map>

namespace sim {

class GeomTopologyCopy {
 public:
  explicit GeomTopologyCopy(const TopoDS_Shape& shape);

  const TopoDS_Shape& Shape() const { return shape_; }

  // The copy of a piece of the original, placed and turned as it is.
  TopoDS_Shape Copied(const TopoDS_Shape& original) const;

 private:
  const Handle(TopoDS_TShape)& CopyOf(const TopoDS_Shape& original);

  std::unordered_map<const TopoDS_TShape*, Handle(TopoDS_TShape)> copies_;
  TopoDS_Shape shape_;
};

}  // namespace sim
