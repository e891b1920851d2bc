#include "sim/creo/SessionStepRules.h"

#include "creo/Assemblies.h"
#include "sim/creo/ModelName.h"

namespace sim {

simstep::StepImportRules SessionStepRules() {
  return {.assemblyDepthLimit = PRO_MAX_ASSEMBLY_LEVEL,
          .modelName = [](std::u16string_view wanted, std::u16string_view fallback) {
            return LegalModelName(wanted, fallback);
          }};
}

}  // namespace sim
