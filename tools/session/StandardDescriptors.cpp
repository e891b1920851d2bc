#include "tools/session/StandardDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace session {
namespace {

std::array<bool, 3> startedClosed{};

}  // namespace

bool OpenStandardDescriptors() {
  for (int descriptor = 0; descriptor < 3; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free number: this one, as those below it are open.
    const int null = ::open("/dev/null", O_RDWR);
    if (null != descriptor) {
      if (null >= 0) ::close(null);
      return false;
    }
    startedClosed[static_cast<std::size_t>(descriptor)] = true;
  }
  return true;
}

bool StartedClosed(int descriptor) {
  return descriptor >= 0 && descriptor < 3 && startedClosed[static_cast<std::size_t>(descriptor)];
}

}  // namespace session
