#include "sim/step/child/ReaderTestFaults.h"

#ifdef QX_STEP_READER_FAULTS

#include <signal.h>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <new>
#include <string>
#include <string_view>

#ifdef QX_SANITIZED
#include <sanitizer/asan_interface.h>
#endif

#include "sim/step/ReaderFrames.h"
#include "sim/step/child/ReaderMemory.h"

namespace simstep {
namespace {

// Where planted allocations are held for a moment: the stores, and so the
// allocations, are never elided.
char* volatile planted = nullptr;

// Ends the process by the signal that `asked` names, if it names one. A
// fault ends it plainly, as the reader's would without a sanitizer's
// handler to report it; any other signal meets the handler the process
// has for it.
void RaiseNamed(std::string_view asked) {
  for (int signal = 1; signal < NSIG; ++signal) {
    const char* name = ::sigabbrev_np(signal);
    if (!name || asked != std::string("SIG") + name) continue;
    if (simcommon::IsFaultSignal(signal)) ::signal(signal, SIG_DFL);
    ::raise(signal);
  }
}

[[noreturn]] void WaitForEver() {
  for (;;) ::pause();
}

// The head of an answer larger than the session takes, and no more.
[[noreturn]] void AnswerTooLarge(simcommon::ChildChannel& channel) {
  channel.Begin(step_answer::kDocument, std::uint64_t{1} << 62);
  WaitForEver();
}

// Memory runs out, then the process aborts, as the reader's clean-up after a
// failed allocation may. Only under a limit: else it would take the
// machine's memory.
[[noreturn]] void AbortShortOfMemory() {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) ::_exit(4);
  do planted = static_cast<char*>(std::malloc(1 << 20));
  while (planted);
  std::abort();
}

// More than any allocator gives: the request fails at once.
volatile std::size_t unmet = SIZE_MAX / 2;

// An allocation fails, and the read goes on: as a reader that caught its
// own lack of memory and answered with what it had.
void FailOneAllocation() { planted = static_cast<char*>(std::malloc(unmet)); }

// A nothrow new fails, and the read goes on without that memory, as
// std::stable_sort goes on with a smaller buffer.
void FallBack() { planted = new (std::nothrow) char[unmet]; }

// The limit on the reader's address space, in kilobytes, that the variable
// QX_SIM_STEP_READER_LIMIT asks for: as `ulimit -v` on this process alone.
void LimitAsTestsAsk() {
  const char* asked = std::getenv("QX_SIM_STEP_READER_LIMIT");
  if (!asked || !*asked) return;
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_AS, &limit) != 0) ::_exit(5);
  limit.rlim_cur = static_cast<rlim_t>(std::strtoull(asked, nullptr, 10)) << 10;
  if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(5);
}

// Lost before the read, which goes on: only the leak check can tell.
void PlantLeak() {
  planted = new char[48];
  planted = nullptr;
}

// The test, told at once, acts while this process waits, then lets it read
// by SIGCONT. The signal is held from before the notice, so that one sent
// as soon as the notice arrives is not lost before the wait begins.
void WaitUntilContinued(simcommon::ChildChannel& channel) {
  sigset_t continued;
  ::sigemptyset(&continued);
  ::sigaddset(&continued, SIGCONT);
  ::sigprocmask(SIG_BLOCK, &continued, nullptr);
  channel.Send(step_answer::kNotice, "the reader's process waits before it reads: " + std::to_string(::getpid()));
  int signal = 0;
  while (::sigwait(&continued, &signal) != 0) {
  }
  ::sigprocmask(SIG_UNBLOCK, &continued, nullptr);
}

}  // namespace

void FailAsTestsAsk(simcommon::ChildChannel& channel) {
  LimitAsTestsAsk();
  const char* fault = std::getenv("QX_SIM_STEP_READER_FAULT");
  if (!fault || !*fault) return;
  const std::string_view asked(fault);
  if (asked == "exit") ::_exit(3);
  if (asked == "memory") ExitReaderOutOfMemory();
  if (asked == "cut") {
    channel.Send(step_answer::kDocument, "qx-step-doc");
    ::_exit(0);
  }
  if (asked == "huge") AnswerTooLarge(channel);
  if (asked == "short") AbortShortOfMemory();
  if (asked == "leak") PlantLeak();
  if (asked == "partial") FailOneAllocation();
  if (asked == "fallback") FallBack();
  if (asked == "terminate") std::terminate();
#ifdef QX_SANITIZED
  if (asked == "sanitizer") {
    // A report as the sanitizer makes one of a bad read: the process ends by it.
    char byte = 0;
    __asan_report_error(__builtin_return_address(0), __builtin_frame_address(0), &byte, &byte, 0, 1);
  }
#endif
  if (asked == "stop") WaitUntilContinued(channel);
  if (asked == "hang") WaitForEver();
  RaiseNamed(asked);
}

void ReportAsTestsAsk(simcommon::ChildChannel& channel) {
  const char* asked = std::getenv("QX_SIM_STEP_READER_FAULT");
  if (!asked || std::string_view(asked) != "peak") return;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmPeak:"))
      channel.Send(step_answer::kNotice, "the reader's process took at most " +
                                             std::to_string(std::stoull(line.substr(7))) + " kB of address space");
}

}  // namespace simstep

#else

namespace simstep {

void FailAsTestsAsk(simcommon::ChildChannel&) {}
void ReportAsTestsAsk(simcommon::ChildChannel&) {}

}  // namespace simstep

#endif
