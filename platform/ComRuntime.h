// Start and end of the platform runtime in a process. Calls are counted: the
// runtime stays up until as many ends as starts have come.
#pragma once

#include "platform/WinTypes.h"

// S_OK for the first start, S_FALSE for a nested one.
HRESULT OrvCoInitialize(void* reserved);
void OrvCoUninitialize();

namespace platform {

// How many starts are not ended yet.
int ComRuntimeInitCount();

}  // namespace platform
