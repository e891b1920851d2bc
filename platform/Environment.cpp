/*
 * Keeps the process environment in the C library's store as UTF-8, and offers it through a UTF-16
 * interface and through the Windows-style entry points. GetEnv, SetEnv and UnsetEnv reject invalid
 * names, convert the text, then touch the store under one mutex. ExpandEnvironment and ScopedEnv
 * are built on those three. The exported functions add the Windows buffer-size and last-error
 * rules on top.
 */
#include "platform/Environment.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/LastError.h"
#include "platform/TextConversion.h"

namespace {

// getenv and setenv are not safe against each other; every access goes
// through this lock.
std::mutex& EnvMutex() {
  // A function-local static is built on first use, so the lock exists even for calls made while
  // other files are still being initialised.
  static std::mutex m;
  return m;
}

std::u16string_view ViewOf(LPCWSTR text) { return text ? std::u16string_view(text) : std::u16string_view(); }

bool ValidName(std::u16string_view name) {
  // A rejected name makes GetEnv report the variable as unset and makes the setters do nothing, so
  // an empty reference such as %% finds no value.
  return !name.empty() && name.find(u'=') == std::u16string_view::npos && name.find(u'\0') == std::u16string_view::npos;
}

// Copies text with terminator when it fits in size characters; the Windows
// size rule: the length without terminator when copied, the size needed with
// terminator otherwise.
DWORD CopyOut(std::u16string_view text, LPWSTR buffer, DWORD size) {
  const auto needed = static_cast<DWORD>(text.size() + 1);
  // Example: "abc" needs 4. With size 3 the function returns 4 and copies nothing; with size 4 it
  // copies and returns 3. A null buffer always gets the needed size.
  if (!buffer || size < needed) return needed;
  std::char_traits<char16_t>::copy(buffer, text.data(), text.size());
  buffer[text.size()] = u'\0';
  return needed - 1;
}

}  // namespace

namespace platform {

std::optional<std::u16string> GetEnv(std::u16string_view name) {
  if (!ValidName(name)) return std::nullopt;
  const std::string key = ToUtf8(name);
  std::lock_guard lock(EnvMutex());
  const char* value = std::getenv(key.c_str());
  if (!value) return std::nullopt;
  return ToUtf16(value);
}

void SetEnv(std::u16string_view name, std::u16string_view value) {
  if (!ValidName(name)) return;
  const std::string key = ToUtf8(name);
  const std::string val = ToUtf8(value);
  std::lock_guard lock(EnvMutex());
  ::setenv(key.c_str(), val.c_str(), 1);
}

void UnsetEnv(std::u16string_view name) {
  if (!ValidName(name)) return;
  const std::string key = ToUtf8(name);
  std::lock_guard lock(EnvMutex());
  ::unsetenv(key.c_str());
}

std::u16string ExpandEnvironment(std::u16string_view text) {
  std::u16string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t open = text.find(u'%', i);
    if (open == std::u16string_view::npos) break;
    const std::size_t close = text.find(u'%', open + 1);
    // When no further % follows, the rest of the text, including a lone %, is copied unchanged
    // after the loop.
    if (close == std::u16string_view::npos) break;
    out.append(text.substr(i, open - i));
    const std::u16string_view name = text.substr(open + 1, close - open - 1);
    if (auto value = GetEnv(name)) {
      out += *value;
      i = close + 1;
    } else {
      // An unknown reference stays; its closing % may open the next one.
      out.append(text.substr(open, close - open));
      // Trace for "%X%%HOME%" with X unset: "%X" is appended and i becomes 2. Then the empty name
      // between indexes 2 and 3 is invalid, so "%" is appended and i becomes 3. Finally HOME is
      // replaced by its value, giving "%X%" followed by the value.
      i = close;
    }
  }
  out.append(text.substr(i));
  return out;
}

// old_ is read before the change, so the destructor can restore the old value or remove a variable
// that did not exist. Nested scopes on one name restore correctly only when they end in reverse
// order.
ScopedEnv::ScopedEnv(std::u16string_view name, std::optional<std::u16string_view> value)
    : name_(name), old_(GetEnv(name)) {
  if (value)
    SetEnv(name, *value);
  else
    UnsetEnv(name);
}

ScopedEnv::~ScopedEnv() {
  if (old_)
    SetEnv(name_, *old_);
  else
    UnsetEnv(name_);
}

}  // namespace platform

DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size) {
  auto value = platform::GetEnv(ViewOf(name));
  if (!value) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  // An empty value returns 0 with just a terminator written, the same number as the not-found
  // case, but the last error is not set.
  return CopyOut(*value, buffer, size);
}

BOOL SetEnvironmentVariableW(LPCWSTR name, LPCWSTR value) {
  // The name is checked here as well as in SetEnv, because SetEnv drops an invalid name silently
  // and this entry point must report it.
  if (!ValidName(ViewOf(name))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (value)
    platform::SetEnv(name, value);
  else
    platform::UnsetEnv(name);
  return TRUE;
}

DWORD ExpandEnvironmentStringsW(LPCWSTR source, LPWSTR dest, DWORD size) {
  if (!source) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::u16string expanded = platform::ExpandEnvironment(source);
  const auto needed = static_cast<DWORD>(expanded.size() + 1);
  if (dest && size >= needed) {
    std::char_traits<char16_t>::copy(dest, expanded.data(), expanded.size());
    dest[expanded.size()] = u'\0';
  }
  // Unlike GetEnvironmentVariableW, this returns the count with terminator whether or not the text
  // was copied. A caller detects truncation by comparing the result with size.
  return needed;
}

int _wputenv_s(LPCWSTR name, LPCWSTR value) {
  if (!name || !value || !ValidName(name)) return EINVAL;
  // An empty value unsets the variable, so this setter cannot create an empty variable, whereas
  // SetEnvironmentVariableW with an empty string can.
  if (*value)
    platform::SetEnv(name, value);
  else
    platform::UnsetEnv(name);
  return 0;
}
