// The geometry step of a hole: a cylinder removed from the entry point along
// the direction, with an optional countersink (a cone) at the entry.
#pragma once

#include "sim/creo/GeomBuild.h"
#include "sim/creo/FeatureValue.h"

namespace sim {

struct FeatureHoleRecipe {
  FeaturePoint entry{};                 // on the face the hole enters
  FeaturePoint direction{0, 0, -1};  // into the material
  FeatureValue diameter{};
  FeatureValue depth{};
  FeatureValue countersinkDiameter = 0.0;  // 0: none
  FeatureValue countersinkAngle = 90.0;    // full angle of the cone, degrees
};
GeomStep FeatureHole(FeatureHoleRecipe recipe);

}  // namespace sim
