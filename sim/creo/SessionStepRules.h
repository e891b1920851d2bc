// What the session asks of a STEP file it reads (sim/step's read):
// components nested no deeper than a component path holds, and products
// named in the read's warnings by the models they become.
#pragma once

#include "sim/step/StepImportRules.h"

namespace sim {

simstep::StepImportRules SessionStepRules();

}  // namespace sim
