#include "sim/step/child/ReaderMemory.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>

#include "sim/common/HandledOutOfMemory.h"
#include "sim/common/MemoryShortage.h"
#include "sim/step/ReaderFrames.h"
#include "sim/step/child/ReaderProcess.h"

namespace simstep {
namespace {

// Where the out-of-memory answer goes, from wherever the process ends.
simcommon::ChildChannel* answerChannel = nullptr;

// A fault after memory ran short is said as memory, and still ends the
// process by its signal.
void OnFault(int signal) {
  if (answerChannel && simcommon::MemoryRanShort()) answerChannel->Send(step_answer::kOutOfMemory, {});
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// Only where the fault has no handler of its own (a sanitizer's stays).
void WatchFaults() {
  for (const int signal : {SIGABRT, SIGSEGV, SIGBUS}) {
    struct sigaction now {};
    if (::sigaction(signal, nullptr, &now) != 0 || (now.sa_flags & SA_SIGINFO) || now.sa_handler != SIG_DFL) continue;
    struct sigaction watch {};
    watch.sa_handler = OnFault;
    watch.sa_flags = SA_RESETHAND | SA_NODEFER;
    ::sigemptyset(&watch.sa_mask);
    ::sigaction(signal, &watch, nullptr);
  }
}

}  // namespace

void ExitReaderOutOfMemory() {
  if (answerChannel) answerChannel->Send(step_answer::kOutOfMemory, {});
  ::_exit(0);
}

void ExitReaderIfOutOfMemory() {
  if (simcommon::OutOfMemoryIsTheCause()) ExitReaderOutOfMemory();
}

void WatchMemoryInReader(simcommon::ChildChannel& channel) {
  answerChannel = &channel;
  // What the session's process lacked before the fork is not this read's.
  simcommon::ForgetMemoryShortage();
  // A lack of memory that reached a thread's edge, or an exception that
  // could not be made after an allocation failed, ends in std::terminate;
  // any other way there (a pure virtual call, a bare rethrow) is a fault.
  std::set_terminate([] {
    ExitReaderIfOutOfMemory();
    std::abort();
  });
  WatchFaults();
}

}  // namespace simstep
