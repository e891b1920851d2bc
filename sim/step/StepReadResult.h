// What reading a STEP file made, before it crosses from the process that
// read it to the session (internal to sim/step): the document but for its
// features' geometry steps, and the geometry each feature carries.
#pragma once

#include <TopoDS_Shape.hxx>

#include <array>
#include <vector>

#include "sim/step/StepReader.h"

namespace sim {

struct StepFeatureGeometry {
  TopoDS_Shape shape;          // a solid, quilt or curve feature's
  std::array<double, 9> csys{};  // a coordinate system's origin, x axis and z axis
};

struct StepReadResult {
  StepDocument document;  // its features' steps empty
  // Each product's features' geometry, in the order of its features.
  std::vector<std::vector<StepFeatureGeometry>> geometry;
};

}  // namespace sim
