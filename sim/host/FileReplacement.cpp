#include "sim/host/FileReplacement.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "sim/host/FileIdentity.h"
#include "sim/host/RemovedOnStop.h"
#include "sim/host/StopSignals.h"
#include "sim/host/UnpredictableName.h"

namespace simhost {
namespace {

// The file whose replacement holds the stops (see HoldStopsOnceReplaced).
std::mutex heldMutex;
std::string heldFile;

bool HoldsStops(const std::string& replaced) {
  const std::lock_guard lock(heldMutex);
  return !heldFile.empty() && SameFile(heldFile, replaced);
}

// The file a replacement writes: the path itself, or the file its link
// names, and the permission bits of the file there now (none when there is
// no file yet).
struct Target {
  std::string path;
  std::optional<mode_t> permissions;
};

std::string NotRegular(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISFIFO(mode)) return "it is a pipe or FIFO, not a regular file";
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
      const int failure = errno;
      // A link the system follows to what has no path (/dev/stdout to a
      // pipe): what it is, as the system finds it.
      if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return NotRegular(st.st_mode);
      return failure == ENOENT ? "it is a link to a file that does not exist"
                               : std::string("it is a link that can't be followed: ") + std::strerror(failure);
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

// A file of a name no file has beside the target, open for writing, with
// the rights any newly created file gets (0666 less the umask), listed for
// removal on a stop from before it exists. Its name is random, as mkstemp
// makes them, so that no file left by a run that was killed stands in the
// way.
struct Beside {
  int fd = -1;
  std::string path;
  std::unique_ptr<RemovedOnStop> listed;
};

// fd is -1 when none can be made; errno tells why.
Beside CreateBeside(const std::string& target) {
  const std::filesystem::path at(target);
  const std::string prefix = "." + at.filename().string() + ".";
  Beside beside;
  for (int attempt = 0; attempt < 100; ++attempt) {
    beside.path = (at.parent_path() / UnpredictableName(prefix)).string();
    beside.listed = std::make_unique<RemovedOnStop>(beside.path);
    beside.fd = ::open(beside.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (beside.fd >= 0) return beside;
    const int failure = errno;
    beside.listed.reset();
    errno = failure;
    if (failure != EEXIST) return beside;
  }
  return beside;
}

// Renames the written file into place. A stop waits meanwhile, so that it
// finds the file either beside the target or in place and no longer
// listed; once the held file is in place, the stops stay held.
bool RenameIntoPlace(Beside& beside, const std::string& target) {
  StopsHeld held;
  if (::rename(beside.path.c_str(), target.c_str()) != 0) return false;
  beside.listed.reset();
  if (HoldsStops(target)) held.Keep();
  return true;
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
  Beside beside = CreateBeside(target.path);
  if (beside.fd < 0) return CreateProblem(errno, beside.path);
  bool done = WriteAll(beside.fd, bytes) && (!target.permissions || ::fchmod(beside.fd, *target.permissions) == 0) &&
              ::fsync(beside.fd) == 0;
  int failure = errno;
  if (::close(beside.fd) != 0 && done) {
    done = false;
    failure = errno;
  }
  if (done && !RenameIntoPlace(beside, target.path)) {
    done = false;
    failure = errno;
  }
  if (!done) ::unlink(beside.path.c_str());
  return done ? std::string() : std::strerror(failure);
}

std::string ReplacementProblem(const std::string& path) {
  Target target;
  if (std::string problem = Resolve(path, target); !problem.empty()) return problem;
  const Beside beside = CreateBeside(target.path);
  if (beside.fd < 0) return CreateProblem(errno, beside.path);
  ::close(beside.fd);
  ::unlink(beside.path.c_str());
  return {};
}

HoldStopsOnceReplaced::HoldStopsOnceReplaced(const std::string& path) {
  const std::lock_guard lock(heldMutex);
  heldFile = path;
}

HoldStopsOnceReplaced::~HoldStopsOnceReplaced() {
  const std::lock_guard lock(heldMutex);
  heldFile.clear();
}

}  // namespace simhost
