#include "sim/host/FileReplacement.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <string>

namespace simhost {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Creates a file of a name no file has beside the target, for writing, with
// the rights any newly created file gets (0666 less the umask); its name goes
// to `temporary`. -1 when none can be made; errno tells why.
int CreateBeside(const std::filesystem::path& target, std::string& temporary) {
  static std::atomic<unsigned> serial{0};
  const std::string stem = "." + target.filename().string() + "." + std::to_string(::getpid()) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = (target.parent_path() / (stem + std::to_string(serial++))).string();
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

bool ReplaceFile(const std::string& path, std::string_view bytes) {
  std::string temporary;
  const int fd = CreateBeside(std::filesystem::path(path), temporary);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  const int saved = errno;
  if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    const int failure = written ? errno : saved;
    ::unlink(temporary.c_str());
    errno = failure;
    return false;
  }
  return true;
}

}  // namespace simhost
