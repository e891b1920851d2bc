/*
 * Holds a forked child by its pid and, where available, a process descriptor; it signals and reaps
 * the child through whichever it has and turns the wait's result into a ChildEnd, and the
 * destructor kills and reaps a child not yet reaped.
 */
#include "sim/common/ChildProcess.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace simcommon {
namespace {

// Called through syscall: the C library's declarations of these miss their
// C linkage in some versions.
int OpenDescriptor(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }
void KillByDescriptor(int descriptor) { ::syscall(SYS_pidfd_send_signal, descriptor, SIGKILL, nullptr, 0); }

// A signal whose default action writes a core file (signal(7)'s "Core").
bool DumpsCore(int signal) {
  switch (signal) {
    case SIGQUIT:
    case SIGILL:
    case SIGTRAP:
    case SIGABRT:
    case SIGBUS:
    case SIGFPE:
    case SIGSEGV:
    case SIGSYS:
    case SIGXCPU:
    case SIGXFSZ:
      return true;
    default:
      return false;
  }
}

bool CoreAllowed() {
  struct rlimit core {};
  // Read in the parent when the holder is made; a zero soft limit means no crash could have left a
  // core.
  return ::getrlimit(RLIMIT_CORE, &core) == 0 && core.rlim_cur != 0;
}

}  // namespace

ChildProcess::ChildProcess(pid_t pid) : pid_(pid), descriptor_(OpenDescriptor(pid)), coreAllowed_(CoreAllowed()) {}

ChildProcess::~ChildProcess() {
  if (!reaped_) {
    Kill();
    Wait();
  }
}

void ChildProcess::Kill() {
  if (reaped_) return;
  if (descriptor_.Get() >= 0)
    KillByDescriptor(descriptor_.Get());
  else
    ::kill(pid_, SIGKILL);
}

ChildEnd ChildProcess::Wait() {
  ChildEnd end;
  if (reaped_) return end;
  siginfo_t info{};
  int waited = 0;
  do {
    waited = descriptor_.Get() >= 0 ? ::waitid(P_PIDFD, static_cast<id_t>(descriptor_.Get()), &info, WEXITED)
                              : ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED);
  } while (waited != 0 && errno == EINTR);
  // Marked reaped even when the wait failed, so Kill and the destructor never signal a pid another
  // process may now hold; a failed wait keeps the default, reaped elsewhere.
  reaped_ = true;
  if (waited != 0) return end;
  if (info.si_code == CLD_EXITED) {
    end.way = ChildEnd::Way::kExited;
    end.status = info.si_status;
  } else {
    end.way = ChildEnd::Way::kSignalled;
    end.signal = info.si_status;
    // A SIGSEGV under a nonzero core limit that ended with CLD_KILLED rather than CLD_DUMPED, for
    // example, wrote no core.
    end.coreWithheld = coreAllowed_ && DumpsCore(end.signal) && info.si_code != CLD_DUMPED;
  }
  return end;
}

}  // namespace simcommon
