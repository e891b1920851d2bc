// Geometry steps that add or remove solid material: blocks, cylinders, and
// polygon profiles extruded along a direction or revolved about an axis.
#pragma once

#include <vector>

#include "sim/creo/GeomBuild.h"
#include "sim/creo/StepValue.h"

namespace sim {

// A block from the corner, with the lengths along x, y and z.
struct StepBoxRecipe {
  StepPoint corner{};
  StepValue length{};
  StepValue width{};
  StepValue height{};
  bool cut = false;
};
GeomStep StepBox(StepBoxRecipe recipe);

// A cylinder standing on the base point along the axis.
struct StepCylinderRecipe {
  StepPoint base{};
  StepPoint axis{0, 0, 1};
  StepValue radius{};
  StepValue height{};
  bool cut = false;
};
GeomStep StepCylinder(StepCylinderRecipe recipe);

// A closed planar polygon swept along the direction by the depth.
struct StepExtrudeRecipe {
  std::vector<StepPoint> profile{};
  StepPoint direction{0, 0, 1};
  StepValue depth{};
  bool cut = false;
};
GeomStep StepExtrude(StepExtrudeRecipe recipe);

// A closed planar polygon turned about the axis by the angle (degrees).
struct StepRevolveRecipe {
  std::vector<StepPoint> profile{};
  StepPoint axisOrigin{};
  StepPoint axisDirection{0, 0, 1};
  StepValue angle = 360.0;
  bool cut = false;
};
GeomStep StepRevolve(StepRevolveRecipe recipe);

// A sphere; cut from the solid's inside it leaves a void.
struct StepSphereRecipe {
  StepPoint centre{};
  StepValue radius{};
  bool cut = false;
};
GeomStep StepSphere(StepSphereRecipe recipe);

}  // namespace sim
