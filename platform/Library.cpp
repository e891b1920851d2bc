#include "platform/Library.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/LastError.h"
#include "platform/LibraryTable.h"
#include "platform/PathMapping.h"
#include "platform/TextConversion.h"

// One loaded library: a real shared object (dl non-null) or a stand-in.
struct OrvModule {
  std::string path;
  void* dl = nullptr;
  int loads = 0;
};

namespace {

std::mutex mutex;
std::map<std::string, std::unique_ptr<OrvModule>> byPath;

bool IsSharedObject(const std::string& posix) {
  const int fd = ::open(posix.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char magic[4] = {};
  const bool elf = ::read(fd, magic, 4) == 4 && std::memcmp(magic, "\x7f" "ELF", 4) == 0;
  ::close(fd);
  return elf;
}

// A full path to a file: a drive path or a rooted path with something after
// the root. Bare names and relative paths would be searched for; refuse them.
bool Acceptable(std::u16string_view path) {
  if (!platform::IsAbsoluteWindowsPath(path)) return false;
  const std::size_t last = path.find_last_of(u"\\/");
  const std::u16string_view folder = path.substr(0, last);
  // A library straight under a drive root ("C:\x.dll") or "\x.dll" is not in any install folder.
  return !(folder.empty() || (folder.size() == 2 && folder[1] == u':'));
}

}  // namespace

HMODULE LoadLibraryW(LPCWSTR path) {
  if (!path || !Acceptable(path)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  const std::string posix = platform::ToPosixPath(std::u16string_view(path));
  struct stat st;
  if (::stat(posix.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::lock_guard lock(mutex);
  auto& slot = byPath[posix];
  if (!slot) {
    auto module = std::make_unique<OrvModule>();
    module->path = posix;
    if (IsSharedObject(posix)) {
      module->dl = ::dlopen(posix.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (!module->dl) {
        byPath.erase(posix);
        SetLastError(ERROR_BAD_FORMAT);
        return nullptr;
      }
    }
    slot = std::move(module);
  }
  ++slot->loads;
  return slot.get();
}

HMODULE LoadLibraryA(LPCSTR path) {
  if (!path) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  const std::u16string wide = platform::ToUtf16(path);
  return LoadLibraryW(wide.c_str());
}

BOOL FreeLibrary(HMODULE module) {
  std::lock_guard lock(mutex);
  for (auto it = byPath.begin(); it != byPath.end(); ++it) {
    if (it->second.get() != module) continue;
    if (--module->loads == 0) {
      if (module->dl) ::dlclose(module->dl);
      byPath.erase(it);
    }
    return TRUE;
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

void* GetProcAddress(HMODULE module, LPCSTR name) {
  std::lock_guard lock(mutex);
  for (const auto& [path, m] : byPath) {
    if (m.get() == module && m->dl && name) {
      if (void* p = ::dlsym(m->dl, name)) return p;
      break;
    }
  }
  SetLastError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}

namespace platform {

std::size_t LoadedLibraryCount() {
  std::lock_guard lock(mutex);
  return byPath.size();
}

namespace detail {
std::string LoadedLibraryPath(HMODULE module) {
  std::lock_guard lock(mutex);
  for (const auto& [path, m] : byPath)
    if (m.get() == module) return path;
  return {};
}
}  // namespace detail

}  // namespace platform
