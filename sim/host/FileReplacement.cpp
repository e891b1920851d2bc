#include "sim/host/FileReplacement.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "sim/common/Descriptor.h"
#include "sim/host/RemovedOnStop.h"
#include "sim/host/StopSignals.h"
#include "sim/host/UnpredictableName.h"

namespace simhost {
namespace {

using simcommon::Descriptor;

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // A stream left non-blocking by whoever shares it: wait until it takes more.
    if (written < 0 && errno == EAGAIN) {
      pollfd ready{fd, POLLOUT, 0};
      if (::poll(&ready, 1, -1) >= 0 || errno == EINTR) continue;
      return false;
    }
    if (written == 0) errno = EIO;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The name's entry in the held folder: a regular file (its permission bits
// set) or nothing; why not, in words, otherwise.
std::string EntryProblem(const OutputTarget& target, std::optional<mode_t>& permissions) {
  const std::optional<struct stat> entry = target.Entry();
  if (!entry) return errno == ENOENT ? std::string() : std::strerror(errno);
  if (!S_ISREG(entry->st_mode)) return NotRegular(entry->st_mode);
  permissions = entry->st_mode & 0777;
  return {};
}

// A file of a name no file has in the target's folder, open for writing,
// with the rights any newly created file gets (0666 less the umask), listed
// for removal on a stop from before it exists.
struct Beside {
  Descriptor fd;
  std::string name;
  std::unique_ptr<RemovedOnStop> listed;
};

// fd is -1 when none can be made; errno tells why.
Beside CreateBeside(const OutputTarget& target) {
  const std::string prefix = "." + target.Name() + ".";
  Beside beside;
  for (int attempt = 0; attempt < 100; ++attempt) {
    beside.name = UnpredictableName(prefix);
    beside.listed = std::make_unique<RemovedOnStop>(target.Folder(), beside.name);
    beside.fd = Descriptor(
        ::openat(target.Folder(), beside.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (beside.fd.Get() >= 0) return beside;
    const int failure = errno;
    beside.listed.reset();
    errno = failure;
    if (failure != EEXIST) return beside;
  }
  return beside;
}

// Why the new file could not be made, in words: the folder is the cause,
// unless its name is too long.
std::string CreateProblem(int failure, const OutputTarget& target, const std::string& name) {
  if (failure == ENAMETOOLONG) {
    return std::string(std::strerror(failure)) + " (it is written first under a name of " +
           std::to_string(name.size()) + " bytes beside it)";
  }
  return "no file can be made in its folder " + target.FolderPath() + ": " + std::strerror(failure);
}

// Renames the written file into place. A stop waits meanwhile, so that it
// finds the file either beside the target or in place and no longer
// listed; once a process's output is in place, the stops stay held.
bool RenameIntoPlace(Beside& beside, const OutputTarget& target) {
  StopsHeld held;
  if (::renameat(target.Folder(), beside.name.c_str(), target.Folder(), target.Name().c_str()) != 0) return false;
  beside.listed.reset();
  if (target.HoldsStopsOnceWritten()) held.Keep();
  return true;
}

std::string ReplaceFileAt(const OutputTarget& target, std::string_view bytes) {
  std::optional<mode_t> permissions;
  if (std::string problem = EntryProblem(target, permissions); !problem.empty()) return problem;
  Beside beside = CreateBeside(target);
  if (beside.fd.Get() < 0) return CreateProblem(errno, target, beside.name);
  bool done = WriteAll(beside.fd.Get(), bytes) && (!permissions || ::fchmod(beside.fd.Get(), *permissions) == 0) &&
              ::fsync(beside.fd.Get()) == 0;
  int failure = errno;
  if (!beside.fd.Close() && done) {
    done = false;
    failure = errno;
  }
  if (done && !RenameIntoPlace(beside, target)) {
    done = false;
    failure = errno;
  }
  if (!done) ::unlinkat(target.Folder(), beside.name.c_str(), 0);
  return done ? std::string() : std::strerror(failure);
}

// What a process printed to the stream before comes before the output.
void FlushStreamBuffer(int stream) {
  if (stream == STDOUT_FILENO) std::fflush(stdout);
  if (stream == STDERR_FILENO) std::fflush(stderr);
}

std::string WriteStream(const OutputTarget& target, std::string_view bytes) {
  FlushStreamBuffer(target.Stream());
  // A stream can't be undone: a stop may end the write, never wait for a
  // reader that does not read.
  if (!WriteAll(target.Stream(), bytes)) return std::strerror(errno);
  if (target.HoldsStopsOnceWritten()) {
    StopsHeld held;
    held.Keep();
  }
  return {};
}

// The attributes the system keeps beside the permission bits, as far as it
// tells them.
struct Attributes {
  bool appendOnly = false;
  bool immutable = false;
  std::optional<std::uint64_t> mount;
};

// Of the name in the folder, or of the folder itself for "".
Attributes AttributesOf(int folder, const std::string& name) {
  Attributes attributes;
  struct statx sx {};
  const int flags = name.empty() ? AT_EMPTY_PATH : AT_SYMLINK_NOFOLLOW;
  bool known = false;
  if (::statx(folder, name.c_str(), flags, STATX_BASIC_STATS | STATX_MNT_ID, &sx) == 0) {
    const std::uint64_t both = STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE;
    known = (sx.stx_attributes_mask & both) == both;
    attributes.appendOnly = (sx.stx_attributes & STATX_ATTR_APPEND) != 0;
    attributes.immutable = (sx.stx_attributes & STATX_ATTR_IMMUTABLE) != 0;
    if (sx.stx_mask & STATX_MNT_ID) attributes.mount = sx.stx_mnt_id;
  }
  if (!known) {
    // A file system that does not tell them through statx: its own flags.
    const Descriptor open(::openat(folder, name.empty() ? "." : name.c_str(),
                                   O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    int fsFlags = 0;
    if (open.Get() >= 0 && ::ioctl(open.Get(), FS_IOC_GETFLAGS, &fsFlags) == 0) {
      attributes.appendOnly = (fsFlags & FS_APPEND_FL) != 0;
      attributes.immutable = (fsFlags & FS_IMMUTABLE_FL) != 0;
    }
  }
  return attributes;
}

// Whether the process may act on a file as its owner whoever owns it
// (CAP_FOWNER), which the sticky bit yields to.
bool OverridesOwnership() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  return (data[CAP_TO_INDEX(CAP_FOWNER)].effective & CAP_TO_MASK(CAP_FOWNER)) != 0;
}

std::string Denied(int failure, const std::string& cause) { return std::string(std::strerror(failure)) + " (" + cause + ")"; }

}  // namespace

std::string WriteOutput(const OutputTarget& target, std::string_view bytes) {
  return target.IsStream() ? WriteStream(target, bytes) : ReplaceFileAt(target, bytes);
}

std::string ReplaceFile(const std::string& path, std::string_view bytes) {
  const JudgedTarget judged = JudgeTarget(path);
  if (!judged.target) return judged.problem;
  return WriteOutput(*judged.target, bytes);
}

std::string WriteProblem(const OutputTarget& target) {
  if (target.IsStream()) {
    const int flags = ::fcntl(target.Stream(), F_GETFL);
    if (flags < 0) return std::strerror(errno);
    return (flags & O_ACCMODE) == O_RDONLY ? "it is open for reading only" : "";
  }
  std::optional<mode_t> permissions;
  if (std::string problem = EntryProblem(target, permissions); !problem.empty()) return problem;
  // Where nothing can be renamed, the file made to try could not be
  // removed either.
  const Attributes folder = AttributesOf(target.Folder(), "");
  if (folder.immutable) return Denied(EPERM, "its folder " + target.FolderPath() + " is immutable");
  if (folder.appendOnly)
    return Denied(EPERM, "its folder " + target.FolderPath() + " is append-only: no file in it can be renamed");
  Beside beside = CreateBeside(target);
  if (beside.fd.Get() < 0) return CreateProblem(errno, target, beside.name);
  beside.fd.Close();
  if (::unlinkat(target.Folder(), beside.name.c_str(), 0) != 0)
    return Denied(errno, "a file made in its folder " + target.FolderPath() + " can't be removed from it");
  return {};
}

std::string ReplaceProblem(const OutputTarget& target) {
  const std::optional<struct stat> entry = target.Entry();
  if (target.IsStream() || !entry || !S_ISREG(entry->st_mode)) return {};
  struct stat folder {};
  if (::fstat(target.Folder(), &folder) != 0) return std::strerror(errno);
  if ((folder.st_mode & S_ISVTX) && entry->st_uid != ::geteuid() && folder.st_uid != ::geteuid() &&
      !OverridesOwnership())
    return Denied(EPERM, "its folder " + target.FolderPath() + " is sticky, and the file is another user's");
  const Attributes file = AttributesOf(target.Folder(), target.Name());
  if (file.immutable) return Denied(EPERM, "it is immutable");
  if (file.appendOnly) return Denied(EPERM, "it is append-only");
  if (const Attributes held = AttributesOf(target.Folder(), ""); file.mount && held.mount && *file.mount != *held.mount)
    return Denied(EBUSY, "it is a mount point");
  return {};
}

}  // namespace simhost
