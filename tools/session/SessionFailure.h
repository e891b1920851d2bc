// Why a session failed, in one line for the user, from what the host
// received: the reason its save wrote nothing, why no body was sent, or the
// module's first error.
#pragma once

#include <string>

#include "platform/WinTypes.h"
#include "sim/host/Recording.h"
#include "sim/host/SettingsValues.h"

namespace session {

// hr: the transfer's result. Empty when it succeeded and the host received
// no error.
std::string DescribeFailure(HRESULT hr, const simhost::Recording& recording, const simhost::SettingsValues& settings);

}  // namespace session
