/*
 * Builds the STEP import rules from the component path's depth limit and LegalModelName.
 */
#include "sim/creo/SessionStepRules.h"

#include "creo/Assemblies.h"
#include "sim/creo/ModelName.h"

namespace sim {

simstep::StepImportRules SessionStepRules() {
  return {.assemblyDepthLimit = PRO_MAX_ASSEMBLY_LEVEL, .modelName = LegalModelName};
}

}  // namespace sim
