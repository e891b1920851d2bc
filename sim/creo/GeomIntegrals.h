// The volume and surface integrals of shapes (internal to sim/creo), as
// OpenCASCADE's BRepGProp makes them, with the faces of all shapes
// integrated side by side.
//
// BRepGProp integrates face by face, each face on its own, and adds the
// faces' properties in the order it meets them. This does the same per face
// on several threads and adds the results in that same order, so the sums
// are the library's to the last bit.
#pragma once

#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>

#include <vector>

namespace sim {

struct GeomIntegrals {
  GProp_GProps volume;       // BRepGProp::VolumeProperties(shape, volume, eps, true)
  GProp_GProps surface;      // BRepGProp::SurfaceProperties(shape, surface, eps, true)
  double volumeError = 0;    // what those calls return
  double surfaceError = 0;
  bool facewise = false;     // made here; false where BRepGProp itself made them
};

// One result per shape, in order; eps below 1 (an adaptive integration).
std::vector<GeomIntegrals> IntegrateShapes(const std::vector<TopoDS_Shape>& shapes, double eps);

}  // namespace sim
