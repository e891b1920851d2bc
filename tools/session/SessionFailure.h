// Why a session failed, in one line for the user, from what the host
// received: the reason its save wrote nothing, why no body was sent, or the
// module's first error; or, for a session that failed, that memory ran
// out, whatever the module and the host made of that.
#pragma once

#include <string>

#include "platform/WinTypes.h"
#include "sim/host/Recording.h"
#include "tools/session/SessionOptions.h"

namespace session {

// hr: the transfer's result. Empty when it succeeded and the host received
// no error, whether or not memory ran short in the process
// (simcommon::MemoryRanShort).
std::string DescribeFailure(HRESULT hr, const simhost::Recording& recording, const SessionOptions& options);

}  // namespace session
