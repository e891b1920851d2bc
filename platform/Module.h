// The identity of loaded modules: a module handle stands for one loaded
// shared object (its base address); its file name is given in Windows shape.
#pragma once

#include <string>
#include <string_view>

#include "platform/WinTypes.h"

constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS = 0x4;
constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT = 0x2;

// With FLAG_FROM_ADDRESS, name is an address inside the module sought.
BOOL GetModuleHandleExW(DWORD flags, LPCWSTR name, HMODULE* module);
// The file name of module (null: the program). Returns the characters copied
// without terminator; when the name does not fit, copies size - 1 characters
// and a terminator and returns size (ERROR_INSUFFICIENT_BUFFER).
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);
BOOL DisableThreadLibraryCalls(HMODULE module);

namespace platform {

// The module that holds the given code or data address.
HMODULE ModuleOfAddress(const void* address);
// Makes GetModuleFileNameW answer this name for every module (tests of the
// install-root search); an empty name ends the override.
void OverrideModuleFileName(std::u16string_view windowsPath);

}  // namespace platform
