#include "sim/common/ChildRun.h"

#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdio_ext.h>
#include <vector>

#include "sim/common/ChildProcess.h"
#include "sim/common/Descriptor.h"

#ifdef QX_SANITIZED
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace simcommon {
namespace {

// The status of a child in which a sanitizer reported an error.
constexpr int kChildSanitizerReport = 71;

// The child answers to signals as a process of its own: a stop from the
// terminal ends it plainly instead of running the parent's handlers. The
// faults keep theirs, so that a sanitizer still reports on them.
void PlainSignals() {
  for (int signal = 1; signal < NSIG; ++signal) {
    if (signal == SIGKILL || signal == SIGSTOP || IsFaultSignal(signal)) continue;
    struct sigaction now {};
    if (::sigaction(signal, nullptr, &now) != 0) continue;
    const bool handled = (now.sa_flags & SA_SIGINFO) ? now.sa_sigaction != nullptr
                                                     : now.sa_handler != SIG_DFL && now.sa_handler != SIG_IGN;
    if (!handled) continue;
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    ::sigemptyset(&plain.sa_mask);
    ::sigaction(signal, &plain, nullptr);
  }
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

// A crash of the work writes no core file into the user's working folder
// (nor over a file of theirs named "core").
void NoCoreFile() {
  const struct rlimit none {};
  ::setrlimit(RLIMIT_CORE, &none);
}

#ifdef QX_SANITIZED
void OnSanitizerReport() { ::_exit(kChildSanitizerReport); }
#endif

// The child answers only through its pipe: what the parent had buffered
// for its standard output is not written twice, and what the work prints
// there goes nowhere. So does what the C library says as it aborts ("free():
// invalid pointer"): how the child ended is the parent's one line to say.
// In a build with the sanitizers the standard error stays, for their reports.
// A descriptor of the work's that holds a standard number (its parent was
// started with that one closed) is the work's, and stays as it is.
void NoStandardOutput(const std::vector<int>& workDescriptors) {
  const auto replaceable = [&](int standard) {
    return std::find(workDescriptors.begin(), workDescriptors.end(), standard) == workDescriptors.end();
  };
  ::__fpurge(stdout);
  Descriptor null(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  if (null.Get() < 0) return;
  if (replaceable(STDOUT_FILENO)) ::dup2(null.Get(), STDOUT_FILENO);
#ifndef QX_SANITIZED
  ::__fpurge(stderr);
  if (replaceable(STDERR_FILENO)) ::dup2(null.Get(), STDERR_FILENO);
#endif
  // Opened on a standard number that was free, it stays as that stream.
  if (null.Get() <= STDERR_FILENO) null.Release();
}

// The channel's end on a number above the standard ones, which the child
// replaces: the pipe is the child's own, so its number may change. -1 when
// no number is free.
int ChannelAboveStandard(Descriptor fd) {
  if (fd.Get() > STDERR_FILENO) return fd.Release();
  return ::fcntl(fd.Get(), F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
}

#ifdef QX_SANITIZED
// Whether a leak check in the child can tell what its work lost: one before
// the work, its report thrown away, finds nothing. Else what the parent
// holds already looks lost here: objects that only the parent's other
// threads held (they do not exist in the child), and the storage of
// OpenCASCADE's arrays, which their pointer misses (it points before the
// block by the array's lower bound), in a test that built models before it
// read a file.
bool LeaksAreTheWorks() {
  const Descriptor null(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  if (null.Get() < 0) return false;
  __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(null.Get())));
  const bool clean = __lsan_do_recoverable_leak_check() == 0;
  __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(STDERR_FILENO)));
  return clean;
}
#endif

[[noreturn]] void RunChild(pid_t parent, int fd, const std::function<void(ChildChannel&)>& work,
                           const std::vector<int>& workDescriptors) {
  PlainSignals();
  fd = ChannelAboveStandard(Descriptor(fd));
  if (fd < 0) ::_exit(kChildUncaught);
  NoStandardOutput(workDescriptors);
  NoCoreFile();
  // Killed with its parent, also when the parent went before this line.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(kChildUncaught);
#ifdef QX_SANITIZED
  __sanitizer_set_death_callback(OnSanitizerReport);
  const bool checkLeaks = LeaksAreTheWorks();
#endif
  int status = 0;
  try {
    ChildChannel channel(fd);
    work(channel);
  } catch (...) {
    status = kChildUncaught;
  }
#ifdef QX_SANITIZED
  // _exit runs no leak check of its own.
  if (checkLeaks && __lsan_do_recoverable_leak_check() != 0) status = kChildSanitizerReport;
#endif
  ::_exit(status);
}

// How taking the answer ended: the pipe ended (inside a frame or not), or
// the parent ended the child for a reason of its own (the way it gives).
struct AnswerTaken {
  bool cut = false;
  std::optional<ChildEnd::Way> endedFor{};
  int error = 0;
};

// Takes the frames as they come, until the pipe ends or the parent ends the
// child for a reason of its own.
AnswerTaken TakeAnswer(int fd, std::uint64_t bound, const std::function<void(ChildFrame&&)>& take,
                       ChildProcess& child) {
  ChildFrameReader reader(fd, bound);
  for (;;) {
    ChildFrame frame;
    switch (reader.Read(frame)) {
      case ChildFrameReader::Next::kFrame:
        take(std::move(frame));
        continue;
      case ChildFrameReader::Next::kEnd:
        return {};
      case ChildFrameReader::Next::kCut:
        return {.cut = true};
      case ChildFrameReader::Next::kTooLarge:
        child.Kill();
        return {.endedFor = ChildEnd::Way::kAnswerTooLarge};
      case ChildFrameReader::Next::kFailed: {
        const int error = errno;
        child.Kill();
        return {.endedFor = ChildEnd::Way::kAnswerUnreadable, .error = error};
      }
    }
  }
}

ChildEnd NotStarted(int error) { return {.way = ChildEnd::Way::kNotStarted, .error = error}; }

}  // namespace

ChildEnd RunInChild(const std::function<void(ChildChannel&)>& work, const std::function<void(ChildFrame&&)>& take,
                    std::uint64_t answerBound, const std::vector<int>& workDescriptors) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return NotStarted(errno);
  Descriptor reading(ends[0]);
  Descriptor writing(ends[1]);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) return NotStarted(errno);
  if (pid == 0) {
    reading.Close();
    RunChild(parent, writing.Release(), work, workDescriptors);
  }
  ChildProcess child(pid);
  writing.Close();
  const AnswerTaken taken = TakeAnswer(reading.Get(), answerBound, take, child);
  reading.Close();
  ChildEnd end = child.Wait();
#ifdef QX_SANITIZED
  if (end.ExitedWith(kChildSanitizerReport)) {
    std::fputs("a sanitizer reported an error in a child process (above); ending this one too\n", stderr);
    std::abort();
  }
#endif
  // Ended by this process, the child ended for that reason, not by the kill.
  if (taken.endedFor) return {.way = *taken.endedFor, .error = taken.error};
  end.cut = taken.cut;
  return end;
}

bool IsFaultSignal(int signal) {
  switch (signal) {
    case SIGSEGV:
    case SIGBUS:
    case SIGFPE:
    case SIGILL:
    case SIGABRT:
    case SIGTRAP:
    case SIGSYS:
      return true;
    default:
      return false;
  }
}

std::string SignalName(int signal) {
  if (const char* name = ::sigabbrev_np(signal)) return std::string("SIG") + name;
  return "signal " + std::to_string(signal);
}

}  // namespace simcommon
