#include "tools/session/TerminateCleanup.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "sim/common/HandledOutOfMemory.h"
#include "sim/common/PrintableBytes.h"
#include "sim/host/RemovedOnStop.h"

namespace session {
namespace {

// Set before the handler, read by it; what it says is made beforehand, so
// that saying it needs no memory.
pid_t owner = 0;
const std::string* memorySaid = nullptr;
std::atomic<bool> ending{false};

void Say(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

// The line for a fault of the program, from inside the handler; memory is
// there to make it.
void SayUnexpected() noexcept {
  if (!std::current_exception()) {
    Say("qxpe-session: unexpected failure\n");
    return;
  }
  try {
    const std::string what = HandledExceptionText();
    Say("qxpe-session: unexpected failure: " +
        simcommon::PrintableLine(what.empty() ? "an exception of unknown type" : what) + "\n");
  } catch (...) {
    Say("qxpe-session: unexpected failure\n");
  }
}

[[noreturn]] void Terminated() {
  if (::getpid() != owner) std::abort();
  // A second thread that ends meanwhile waits for the first to end the
  // process: one line, one removal.
  if (ending.exchange(true))
    for (;;) ::pause();
  simhost::RemoveListedOnStop();
  if (simcommon::OutOfMemoryIsTheCause()) {
    Say(*memorySaid);
    ::_exit(1);
  }
  SayUnexpected();
  std::abort();
}

}  // namespace

std::string HandledExceptionText() {
  // A bare rethrow with none handled would end in std::terminate.
  if (!std::current_exception()) return {};
  try {
    throw;
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return {};
  }
}

void CleanUpOnTerminate(const std::string& memoryLine) {
  owner = ::getpid();
  memorySaid = new std::string(simcommon::PrintableLine(memoryLine) + "\n");
  std::set_terminate(Terminated);
}

}  // namespace session
