#include "sim/creo/BuiltinModels.h"

#include "sim/creo/Session.h"

namespace sim {

void RegisterBuiltinModels(Session& /*session*/) {}

}  // namespace sim
