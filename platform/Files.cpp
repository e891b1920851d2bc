/*
 * Maps Windows-shaped paths to POSIX ones and answers file queries from stat. GetFileAttributesW
 * reduces the mode to directory, read-only or normal. GetTempPathW picks TMP, then TEMP, then
 * TMPDIR or /tmp, and follows the Windows size rule. OpenForAppend and ReadTextFile open files
 * through the mapped path.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Environment.h"
#include "platform/LastError.h"
#include "platform/PathMapping.h"

namespace {

bool StatPath(std::u16string_view path, struct stat& st) {
  // An empty path counts as missing without any call to stat.
  if (path.empty()) return false;
  return ::stat(platform::ToPosixPath(path).c_str(), &st) == 0;
}

}  // namespace

DWORD GetFileAttributesW(LPCWSTR path) {
  struct stat st;
  if (!path || !StatPath(path, st)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
  // Only the owner's write bit is tested: a file that the group may write but the owner may not
  // reports read-only.
  return (st.st_mode & S_IWUSR) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

DWORD GetTempPathW(DWORD size, LPWSTR buffer) {
  std::u16string path;
  if (auto tmp = platform::GetEnv(u"TMP"); tmp && !tmp->empty()) {
    path = *tmp;
  } else if (auto temp = platform::GetEnv(u"TEMP"); temp && !temp->empty()) {
    path = *temp;
  } else {
    const char* sys = std::getenv("TMPDIR");
    path = platform::ToWindowsPath(sys && *sys ? sys : "/tmp");
  }
  if (path.back() != u'\\') path += u'\\';
  // Example: TMP=C:\Temp becomes "C:\Temp\" (8 characters), so 9 are needed. Size 8 returns 9 with
  // nothing copied; size 9 copies and returns 8.
  const auto needed = static_cast<DWORD>(path.size() + 1);
  if (!buffer || size < needed) return needed;
  std::char_traits<char16_t>::copy(buffer, path.data(), path.size());
  buffer[path.size()] = u'\0';
  return needed - 1;
}

namespace platform {

bool FileExists(std::u16string_view path) {
  struct stat st;
  return StatPath(path, st) && !S_ISDIR(st.st_mode);
}

bool IsDirectory(std::u16string_view path) {
  struct stat st;
  return StatPath(path, st) && S_ISDIR(st.st_mode);
}

std::FILE* OpenForAppend(std::u16string_view path) {
  if (path.empty()) return nullptr;
  const std::string posix = ToPosixPath(path);
  // O_NOFOLLOW refuses a link planted at the name; O_NONBLOCK keeps a planted
  // pipe from blocking the open, and the type test below refuses it.
  const int fd = ::open(posix.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  struct stat st;
  // The euid test refuses a regular file that already exists under another owner.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    ::close(fd);
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, O_WRONLY | O_APPEND);
  std::FILE* f = ::fdopen(fd, "a");
  // If fdopen fails, no stream owns the descriptor, so it is closed here.
  if (!f) ::close(fd);
  return f;
}

std::optional<std::string> ReadTextFile(std::u16string_view path) {
  // A directory is refused before any stream is opened.
  if (path.empty() || IsDirectory(path)) return std::nullopt;
  std::ifstream in(ToPosixPath(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace platform
