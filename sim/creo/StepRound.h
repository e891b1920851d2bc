// The geometry step of a round (fillet): the solid's edges nearest to the
// given points get the radius.
#pragma once

#include <vector>

#include "sim/creo/GeomBuild.h"
#include "sim/creo/StepValue.h"

namespace sim {

struct StepRoundRecipe {
  StepValue radius{};
  std::vector<StepPoint> near{};  // one edge per point: the edge nearest to it
};
GeomStep StepRound(StepRoundRecipe recipe);

}  // namespace sim
