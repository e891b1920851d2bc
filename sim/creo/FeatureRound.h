// The geometry step of a round (fillet): the solid's edges nearest to the
// given points get the radius.
#pragma once

#include <vector>

#include "sim/creo/GeomBuild.h"
#include "sim/creo/FeatureValue.h"

namespace sim {

struct FeatureRoundRecipe {
  FeatureValue radius{};
  std::vector<FeaturePoint> near{};  // one edge per point: the edge nearest to it
};
GeomStep FeatureRound(FeatureRoundRecipe recipe);

}  // namespace sim
