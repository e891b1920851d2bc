// The geometry step of a hole: a cylinder removed from the entry point along
// the direction, with an optional countersink (a cone) at the entry.
#pragma once

#include "sim/creo/GeomBuild.h"
#include "sim/creo/StepValue.h"

namespace sim {

struct StepHoleRecipe {
  StepPoint entry{};                 // on the face the hole enters
  StepPoint direction{0, 0, -1};  // into the material
  StepValue diameter{};
  StepValue depth{};
  StepValue countersinkDiameter = 0.0;  // 0: none
  StepValue countersinkAngle = 90.0;    // full angle of the cone, degrees
};
GeomStep StepHole(StepHoleRecipe recipe);

}  // namespace sim
