// The host model as JSON: what HostModel::SaveToFile writes (the format is
// described in docs/output.md).
#pragma once

#include <string>

#include "sim/host/Recording.h"

namespace simhost {

// The parts of the given host model generation and every event so far.
std::string HostModelJson(const Recording& recording, int model);

// The text of an entity's reference bytes: the bytes as narrow text, without
// the one terminating zero byte a key carries.
std::string ReferenceText(const std::vector<std::uint8_t>& bytes);

}  // namespace simhost
