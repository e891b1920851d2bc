#include "sim/host/FileReplacement.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace simhost {
namespace {

// The name of the temporary file being written now, kept where a signal
// handler can read it without allocating.
constexpr std::size_t kMaxTemporary = 4096;
char inProgress[kMaxTemporary];
std::atomic<bool> inProgressSet{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void MarkInProgress(const std::string& name) {
  inProgressSet.store(false);
  // A longer name is refused by the system before any file is made.
  if (name.size() >= kMaxTemporary) return;
  std::memcpy(inProgress, name.c_str(), name.size() + 1);
  inProgressSet.store(true);
}

void ClearInProgress() { inProgressSet.store(false); }

// The file a replacement writes: the path itself, or the file its link
// names, and the permission bits of the file there now (none when there is
// no file yet).
struct Target {
  std::string path;
  std::optional<mode_t> permissions;
};

std::string NotRegular(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISFIFO(mode)) return "it is a FIFO, not a regular file";
  if (S_ISCHR(mode)) return "it is a character device, not a regular file";
  if (S_ISBLK(mode)) return "it is a block device, not a regular file";
  if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
  return "it is not a regular file";
}

// Why the path can't be replaced as it is; empty when target says what to write.
std::string Resolve(const std::string& path, Target& target) {
  target.path = path;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? std::string() : std::strerror(errno);
  if (S_ISLNK(st.st_mode)) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) {
      return errno == ENOENT ? "it is a link to a file that does not exist"
                             : std::string("it is a link that can't be followed: ") + std::strerror(errno);
    }
    target.path = real;
    ::free(real);
    if (::stat(target.path.c_str(), &st) != 0) return std::strerror(errno);
  }
  if (!S_ISREG(st.st_mode)) return NotRegular(st.st_mode);
  target.permissions = st.st_mode & 0777;
  return {};
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written == 0) errno = EIO;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Creates a file of a name no file has beside the target, for writing, with
// the rights any newly created file gets (0666 less the umask); its name goes
// to `temporary`. -1 when none can be made; errno tells why.
int CreateBeside(const std::string& target, std::string& temporary) {
  static std::atomic<unsigned> serial{0};
  const std::filesystem::path at(target);
  const std::string stem = "." + at.filename().string() + "." + std::to_string(::getpid()) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = (at.parent_path() / (stem + std::to_string(serial++))).string();
    // Marked before it exists, so that no moment has the file unmarked. A
    // file that was there already carries this process id: a leftover of a
    // process long gone.
    MarkInProgress(temporary);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    const int failure = errno;
    ClearInProgress();
    errno = failure;
    if (failure != EEXIST) return -1;
  }
  return -1;
}

// Why the file beside the target could not be made, in words.
std::string CreateProblem(int failure, const std::string& temporary) {
  std::string why = std::strerror(failure);
  if (failure == ENAMETOOLONG) {
    why += " (it is written first under a name of " +
           std::to_string(std::filesystem::path(temporary).filename().string().size()) + " bytes beside it)";
  }
  return why;
}

}  // namespace

std::string ReplaceFile(const std::string& path, std::string_view bytes) {
  Target target;
  if (std::string problem = Resolve(path, target); !problem.empty()) return problem;
  std::string temporary;
  const int fd = CreateBeside(target.path, temporary);
  if (fd < 0) return CreateProblem(errno, temporary);
  bool done = WriteAll(fd, bytes) && (!target.permissions || ::fchmod(fd, *target.permissions) == 0) &&
              ::fsync(fd) == 0;
  int failure = errno;
  if (::close(fd) != 0 && done) {
    done = false;
    failure = errno;
  }
  if (done && ::rename(temporary.c_str(), target.path.c_str()) != 0) {
    done = false;
    failure = errno;
  }
  if (!done) ::unlink(temporary.c_str());
  ClearInProgress();
  return done ? std::string() : std::strerror(failure);
}

std::string ReplacementProblem(const std::string& path) {
  Target target;
  if (std::string problem = Resolve(path, target); !problem.empty()) return problem;
  std::string temporary;
  const int fd = CreateBeside(target.path, temporary);
  if (fd < 0) return CreateProblem(errno, temporary);
  ::close(fd);
  ::unlink(temporary.c_str());
  ClearInProgress();
  return {};
}

void RemoveReplacementInProgress() {
  const int saved = errno;
  if (inProgressSet.load()) ::unlink(inProgress);
  errno = saved;
}

}  // namespace simhost
