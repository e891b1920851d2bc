// The modules loaded through LoadLibrary, shared by the loader and the module
// file-name query (internal to the platform library).
#pragma once

#include <string>

#include "platform/WinTypes.h"

namespace platform::detail {

// The POSIX path of a handle that LoadLibrary gave; empty for other handles.
std::string LoadedLibraryPath(HMODULE module);

}  // namespace platform::detail
