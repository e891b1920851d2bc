// The process environment. The system's copy and the run-time library's copy
// (getenv, _wputenv_s) are one and the same here; values are UTF-8 inside.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/WinTypes.h"

// The value's length without terminator when it fits in size characters
// (copied with terminator); the size needed with terminator when it does not
// (nothing copied); 0 with ERROR_ENVVAR_NOT_FOUND when unset. An empty value
// gives 0 and an empty buffer.
DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size);
// A null value removes the variable.
BOOL SetEnvironmentVariableW(LPCWSTR name, LPCWSTR value);
// Replaces every %NAME% of a set variable by its value; an unknown reference
// and a lone % stay as they are. Returns the characters needed with the
// terminator; copies only when they fit in size.
DWORD ExpandEnvironmentStringsW(LPCWSTR source, LPWSTR dest, DWORD size);
// The run-time library's setter: an empty value removes the variable. 0 or an errno value.
int _wputenv_s(LPCWSTR name, LPCWSTR value);

namespace platform {

std::optional<std::u16string> GetEnv(std::u16string_view name);
void SetEnv(std::u16string_view name, std::u16string_view value);
void UnsetEnv(std::u16string_view name);
std::u16string ExpandEnvironment(std::u16string_view text);

// Sets (or unsets, with nullopt) a variable for the life of the scope and puts
// the old value back at its end.
class ScopedEnv {
 public:
  ScopedEnv(std::u16string_view name, std::optional<std::u16string_view> value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::u16string name_;
  std::optional<std::u16string> old_;
};

}  // namespace platform
