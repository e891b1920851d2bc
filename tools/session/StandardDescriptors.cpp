#include "tools/session/StandardDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "sim/common/Descriptor.h"

namespace session {
namespace {

std::array<bool, 3> startedClosed{};

}  // namespace

bool OpenStandardDescriptors() {
  for (int descriptor = 0; descriptor < 3; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free number: this one, as those below it are open.
    simcommon::Descriptor null(::open("/dev/null", O_RDWR));
    if (null.Get() != descriptor) return false;
    // It stays, as that standard stream.
    null.Release();
    startedClosed[static_cast<std::size_t>(descriptor)] = true;
  }
  return true;
}

bool StartedClosed(int descriptor) {
  return descriptor >= 0 && descriptor < 3 && startedClosed[static_cast<std::size_t>(descriptor)];
}

}  // namespace session
