// Geometry steps that add or remove solid material: blocks, cylinders, and
// polygon profiles extruded along a direction or revolved about an axis.
#pragma once

#include <vector>

#include "sim/creo/GeomBuild.h"
#include "sim/creo/StepValue.h"

namespace sim {

// A block from the corner, with the lengths along x, y and z.
struct StepBoxSpec {
  StepPoint corner{};
  StepValue length{};
  StepValue width{};
  StepValue height{};
  bool cut = false;
};
GeomStep StepBox(StepBoxSpec spec);

// A cylinder standing on the base point along the axis.
struct StepCylinderSpec {
  StepPoint base{};
  StepPoint axis{0, 0, 1};
  StepValue radius{};
  StepValue height{};
  bool cut = false;
};
GeomStep StepCylinder(StepCylinderSpec spec);

// A closed planar polygon swept along the direction by the depth.
struct StepExtrudeSpec {
  std::vector<StepPoint> profile{};
  StepPoint direction{0, 0, 1};
  StepValue depth{};
  bool cut = false;
};
GeomStep StepExtrude(StepExtrudeSpec spec);

// A closed planar polygon turned about the axis by the angle (degrees).
struct StepRevolveSpec {
  std::vector<StepPoint> profile{};
  StepPoint axisOrigin{};
  StepPoint axisDirection{0, 0, 1};
  StepValue angle = 360.0;
  bool cut = false;
};
GeomStep StepRevolve(StepRevolveSpec spec);

// A sphere; cut from the solid's inside it leaves a void.
struct StepSphereSpec {
  StepPoint centre{};
  StepValue radius{};
  bool cut = false;
};
GeomStep StepSphere(StepSphereSpec spec);

}  // namespace sim
