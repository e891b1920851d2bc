// The models every session can retrieve by name: the sample part "bracket"
// and the sample "assembly" that uses it.
#pragma once

namespace sim {

class Session;

void RegisterBuiltinModels(Session& session);

}  // namespace sim
