#include "sim/host/OutputTarget.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include "sim/common/Descriptor.h"
#include "sim/host/FileIdentity.h"

namespace simhost {
namespace {

using simcommon::Descriptor;

// As many links as the system follows in one look-up before it gives up
// (ELOOP).
constexpr int kMostLinks = 40;
// Walks of a path whose links change meanwhile, before it is refused.
constexpr int kMostAttempts = 100;

// The folder part and the last name of a path: ("/a", "b") of "/a/b",
// ("/", "b") of "/b", ("", "b") of "b"; the name is empty for a path
// ending in "/".
std::pair<std::string, std::string> Split(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {"", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Whether the held folder is this process's descriptor folder (which
// /dev/fd, /proc/self/fd and /proc/thread-self/fd name), told by what it is.
bool IsOwnDescriptorFolder(int folder) {
  struct stat held {};
  if (::fstat(folder, &held) != 0) return false;
  for (const char* own : {"/proc/self/fd", "/proc/thread-self/fd"}) {
    struct stat st {};
    if (::stat(own, &st) == 0 && SameFile(st, held)) return true;
  }
  return false;
}

// The descriptor a name of the descriptor folder stands for; -1 for none.
int DescriptorNumber(const std::string& name) {
  if (name.empty() || name.size() > 9) return -1;
  int number = 0;
  for (const char c : name) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  return number;
}

std::string LinkText(int folder, const std::string& name) {
  std::vector<char> text(PATH_MAX + 1);
  const ssize_t size = ::readlinkat(folder, name.c_str(), text.data(), text.size());
  if (size < 0 || static_cast<std::size_t>(size) >= text.size()) return {};
  return std::string(text.data(), static_cast<std::size_t>(size));
}

JudgedTarget Refused(std::string why) { return {.target = std::nullopt, .problem = std::move(why)}; }

bool OnProcfs(int folder) {
  struct statfs fs {};
  return ::fstatfs(folder, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

// The walk of JudgeTarget; none when a link on the way changed while it was
// followed (the walk ended elsewhere than the system's own following of the
// first link).
std::optional<JudgedTarget> Walk(const std::string& path) {
  // The folder a link's relative text is taken against: the link's own.
  Descriptor linkFolder;
  std::string rest = path;
  // What the first link leads to as the system follows it: the walk must
  // end at that file.
  std::optional<struct stat> followed;
  // A link of the process file system (a descriptor's, a process's
  // folder), whose text need not name what it leads to.
  bool magic = false;
  for (int links = 0;; ++links) {
    const auto [folderPart, name] = Split(rest);
    const int at = linkFolder.Get() >= 0 ? linkFolder.Get() : AT_FDCWD;
    if (name.empty() || name == "." || name == "..") {
      const Descriptor whole(::openat(at, rest.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
      return Refused(whole.Get() >= 0 ? NotRegular(S_IFDIR) : std::strerror(errno));
    }
    Descriptor folder(::openat(at, folderPart.empty() ? "." : folderPart.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0) return Refused(std::strerror(errno));
    if (const int stream = DescriptorNumber(name); stream >= 0 && IsOwnDescriptorFolder(folder.Get()))
      return JudgedTarget{.target = OutputTarget(stream), .problem = {}};
    struct stat st {};
    const bool there = ::fstatat(folder.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!there && errno != ENOENT) return Refused(std::strerror(errno));
    if (there && S_ISLNK(st.st_mode)) {
      if (!followed) {
        struct stat to {};
        if (::fstatat(folder.Get(), name.c_str(), &to, 0) != 0)
          return Refused(errno == ENOENT ? std::string("it is a link to a file that does not exist")
                                         : std::string("it is a link that can't be followed: ") + std::strerror(errno));
        followed = to;
      }
      if (links == kMostLinks) return Refused(std::string("it is a link that can't be followed: ") + std::strerror(ELOOP));
      magic = magic || OnProcfs(folder.Get());
      rest = LinkText(folder.Get(), name);
      if (rest.empty()) return Refused(std::string("it is a link that can't be read: ") + std::strerror(errno));
      linkFolder = std::move(folder);
      continue;
    }
    if (followed && !(there && SameFile(st, *followed))) {
      if (!magic) return std::nullopt;
      // A descriptor of another process, a file deleted since: no path a
      // save could write by.
      if (!S_ISREG(followed->st_mode)) return Refused(NotRegular(followed->st_mode));
      return Refused("it is a link to a file that has no path of its own (deleted, or another process's)");
    }
    return JudgedTarget{.target = OutputTarget(std::move(folder), name), .problem = {}};
  }
}

}  // namespace

std::string OutputTarget::FolderPath() const {
  return Folder() < 0 ? std::string() : LinkText(AT_FDCWD, "/proc/self/fd/" + std::to_string(Folder()));
}

std::optional<struct stat> OutputTarget::Entry() const {
  struct stat st {};
  if (Folder() < 0 || ::fstatat(Folder(), name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  return st;
}

std::string NotRegular(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISFIFO(mode)) return "it is a pipe or FIFO, not a regular file";
  if (S_ISCHR(mode)) return "it is a character device, not a regular file";
  if (S_ISBLK(mode)) return "it is a block device, not a regular file";
  if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
  if (S_ISLNK(mode)) return "it is a link, not a regular file";
  return "it is not a regular file";
}

JudgedTarget JudgeTarget(const std::string& path) {
  // A link switched while it is followed is followed again.
  for (int attempt = 0; attempt < kMostAttempts; ++attempt)
    if (std::optional<JudgedTarget> judged = Walk(path)) return std::move(*judged);
  return Refused("it is a link that changes while it is followed");
}

}  // namespace simhost
