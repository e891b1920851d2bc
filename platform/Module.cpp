#include "platform/Module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <mutex>

#include "platform/LastError.h"
#include "platform/LibraryTable.h"
#include "platform/PathMapping.h"

namespace {

std::mutex mutex;
std::u16string overrideName;

std::string ProgramPath() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

std::string PosixFileOf(HMODULE module) {
  if (!module) return ProgramPath();
  if (std::string loaded = platform::detail::LoadedLibraryPath(module); !loaded.empty()) return loaded;
  Dl_info info{};
  if (::dladdr(module, &info) && info.dli_fname && info.dli_fbase == static_cast<void*>(module)) {
    const std::string name = info.dli_fname;
    // The loader may report the program under the name it was started by
    // (bare or relative); its full path comes from the process instead.
    return name.empty() || name[0] != '/' ? ProgramPath() : name;
  }
  return {};
}

}  // namespace

namespace platform {

HMODULE ModuleOfAddress(const void* address) {
  Dl_info info{};
  if (!address || !::dladdr(address, &info) || !info.dli_fbase) return nullptr;
  return static_cast<HMODULE>(info.dli_fbase);
}

void OverrideModuleFileName(std::u16string_view windowsPath) {
  std::lock_guard lock(mutex);
  overrideName = windowsPath;
}

}  // namespace platform

BOOL GetModuleHandleExW(DWORD flags, LPCWSTR name, HMODULE* module) {
  if (!module) return FALSE;
  *module = nullptr;
  if ((flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) == 0) {
    // Only the program itself (a null name) is known by name; its handle is
    // the null handle, which GetModuleFileNameW takes as the program.
    if (name) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return FALSE;
    }
    return TRUE;
  }
  *module = platform::ModuleOfAddress(name);
  if (!*module) SetLastError(ERROR_MOD_NOT_FOUND);
  return *module != nullptr;
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
  std::u16string name;
  {
    std::lock_guard lock(mutex);
    name = overrideName;
  }
  if (name.empty()) {
    const std::string posix = PosixFileOf(module);
    if (posix.empty()) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return 0;
    }
    name = platform::ToWindowsPath(posix);
  }
  if (!buffer || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (name.size() >= size) {
    // Cut to the buffer, terminated, with the full size as the result.
    std::char_traits<char16_t>::copy(buffer, name.data(), size - 1);
    buffer[size - 1] = u'\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::char_traits<char16_t>::copy(buffer, name.data(), name.size());
  buffer[name.size()] = u'\0';
  return static_cast<DWORD>(name.size());
}

BOOL DisableThreadLibraryCalls(HMODULE) { return TRUE; }
