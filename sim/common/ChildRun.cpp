#include "sim/common/ChildRun.h"

#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdio_ext.h>
#include <cstdlib>
#include <cstring>

#ifdef QX_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace sim {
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

#ifdef QX_SANITIZED
void OnSanitizerReport() { ::_exit(kChildSanitizerReport); }
#endif

// The child answers only through its pipe: what the parent had buffered
// for its standard output is not written twice, and what the work prints
// there goes nowhere. Its standard error stays, for a sanitizer's report.
void NoStandardOutput() {
  ::__fpurge(stdout);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null >= 0) {
    ::dup2(null, STDOUT_FILENO);
    ::close(null);
  }
}

[[noreturn]] void RunChild(pid_t parent, int fd, const std::function<void(ChildChannel&)>& work) {
  PlainSignals();
  NoStandardOutput();
  // Killed with its parent, also when the parent went before this line.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(kChildUncaught);
#ifdef QX_SANITIZED
  __sanitizer_set_death_callback(OnSanitizerReport);
#endif
  int status = 0;
  try {
    ChildChannel channel(fd);
    work(channel);
  } catch (...) {
    status = kChildUncaught;
  }
  ::_exit(status);
}

bool ReadAll(int fd, std::string& bytes) {
  char block[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got > 0) {
      bytes.append(block, static_cast<std::size_t>(got));
    } else if (got == 0) {
      return true;
    } else if (errno != EINTR) {
      return false;
    }
  }
}

void TakeFrames(const std::string& bytes, ChildAnswer& answer) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::uint64_t length = 0;
    if (bytes.size() - at < 1 + sizeof length) break;
    const char kind = bytes[at];
    std::memcpy(&length, bytes.data() + at + 1, sizeof length);
    at += 1 + sizeof length;
    if (length > bytes.size() - at) {
      at -= 1 + sizeof length;
      break;
    }
    answer.frames.push_back({kind, bytes.substr(at, length)});
    at += length;
  }
  answer.cut = at < bytes.size();
}

void Wait(pid_t child, ChildAnswer& answer) {
  int status = 0;
  pid_t ended = 0;
  do {
    ended = ::waitpid(child, &status, 0);
  } while (ended < 0 && errno == EINTR);
  if (ended != child) return;
  answer.exited = WIFEXITED(status);
  answer.status = answer.exited ? WEXITSTATUS(status) : 0;
  answer.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

}  // namespace

bool ChildChannel::Send(char kind, std::string_view bytes) {
  const std::uint64_t length = bytes.size();
  char head[1 + sizeof length];
  head[0] = kind;
  std::memcpy(head + 1, &length, sizeof length);
  for (std::string_view part : {std::string_view(head, sizeof head), bytes}) {
    while (!part.empty()) {
      const ssize_t written = ::write(fd_, part.data(), part.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return false;
      part.remove_prefix(static_cast<std::size_t>(written));
    }
  }
  return true;
}

ChildAnswer RunInChild(const std::function<void(ChildChannel&)>& work) {
  ChildAnswer answer;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    answer.started = false;
    answer.startError = std::strerror(errno);
    return answer;
  }
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child < 0) {
    answer.started = false;
    answer.startError = std::strerror(errno);
    ::close(ends[0]);
    ::close(ends[1]);
    return answer;
  }
  if (child == 0) {
    ::close(ends[0]);
    RunChild(parent, ends[1], work);
  }
  ::close(ends[1]);
  std::string bytes;
  const bool read = ReadAll(ends[0], bytes);
  ::close(ends[0]);
  if (!read) ::kill(child, SIGKILL);
  Wait(child, answer);
  TakeFrames(bytes, answer);
  if (!read) answer.cut = true;
#ifdef QX_SANITIZED
  if (answer.exited && answer.status == kChildSanitizerReport) {
    std::fputs("a sanitizer reported an error in a child process (above); ending this one too\n", stderr);
    std::abort();
  }
#endif
  return answer;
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

}  // namespace sim
