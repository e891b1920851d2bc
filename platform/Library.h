// Loading libraries. Only a full path is accepted: a bare name, a relative
// path or a path that names nothing but a drive root is refused (null with
// ERROR_MOD_NOT_FOUND), so nothing is ever picked up from the working folder
// or a search path. A file that is a real shared object is loaded; any other
// existing file stands for a runtime library that this build links in, and
// loads as a handle without code.
#pragma once

#include <string_view>

#include "platform/WinTypes.h"

HMODULE LoadLibraryW(LPCWSTR path);
HMODULE LoadLibraryA(LPCSTR path);
BOOL FreeLibrary(HMODULE module);
void* GetProcAddress(HMODULE module, LPCSTR name);

namespace platform {

// How many libraries are loaded through LoadLibrary and not freed.
std::size_t LoadedLibraryCount();

}  // namespace platform
