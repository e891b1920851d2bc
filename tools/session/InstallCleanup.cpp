/*
 * Keeps the install's paths in fixed arrays filled before the SIGINT and SIGTERM handlers are set.
 * The handler only reads those arrays, removes each path in order, and re-raises its signal under
 * the default action. The destructor restores the earlier actions, and HeldStopSignals blocks both
 * signals while it lives.
 */
#include "tools/session/InstallCleanup.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstring>

namespace session {
namespace {

// Fixed storage the handler can read without allocating.
constexpr std::size_t kMaxPaths = 32;
constexpr std::size_t kMaxPathLength = 4096;
std::array<std::array<char, kMaxPathLength>, kMaxPaths> paths{};
volatile sig_atomic_t pathCount = 0;
struct sigaction previousInt {};
struct sigaction previousTerm {};

void RemoveInstallAndStop(int signal) {
  for (sig_atomic_t i = 0; i < pathCount; ++i) {
    // A path that unlink can't remove is tried as an empty folder. Folders are listed after their
    // contents, so they are empty by then.
    if (::unlink(paths[i].data()) != 0) ::rmdir(paths[i].data());
  }
  pathCount = 0;
  // The default action and the re-raise end the process by the same signal it received.
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  ::sigaction(signal, &plain, nullptr);
  ::raise(signal);
}

}  // namespace

InstallCleanup::InstallCleanup(const std::vector<std::filesystem::path>& installPaths) {
  sig_atomic_t count = 0;
  for (const std::filesystem::path& path : installPaths) {
    const std::string text = path.string();
    // Copying stops at the 33rd path, or at the first path of 4096 bytes or more; no later path is
    // kept either.
    if (count == static_cast<sig_atomic_t>(kMaxPaths) || text.size() >= kMaxPathLength) break;
    std::memcpy(paths[count].data(), text.c_str(), text.size() + 1);
    ++count;
  }
  // The count is set only after each copied path, with its terminating zero, is in place.
  pathCount = count;
  struct sigaction handler {};
  handler.sa_handler = RemoveInstallAndStop;
  ::sigemptyset(&handler.sa_mask);
  ::sigaction(SIGINT, &handler, &previousInt);
  ::sigaction(SIGTERM, &handler, &previousTerm);
}

InstallCleanup::~InstallCleanup() {
  ::sigaction(SIGINT, &previousInt, nullptr);
  ::sigaction(SIGTERM, &previousTerm, nullptr);
  pathCount = 0;
}

HeldStopSignals::HeldStopSignals() {
  sigset_t stops;
  ::sigemptyset(&stops);
  ::sigaddset(&stops, SIGINT);
  ::sigaddset(&stops, SIGTERM);
  ::pthread_sigmask(SIG_BLOCK, &stops, &previous_);
}

HeldStopSignals::~HeldStopSignals() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace session
