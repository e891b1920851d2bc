#include "sim/common/ChildProcess.h"

#include <signal.h>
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

}  // namespace

ChildProcess::ChildProcess(pid_t pid) : pid_(pid), descriptor_(OpenDescriptor(pid)) {}

ChildProcess::~ChildProcess() {
  if (!reaped_) {
    Kill();
    Wait();
  }
  if (descriptor_ >= 0) ::close(descriptor_);
}

void ChildProcess::Kill() {
  if (reaped_) return;
  if (descriptor_ >= 0)
    KillByDescriptor(descriptor_);
  else
    ::kill(pid_, SIGKILL);
}

ChildStatus ChildProcess::Wait() {
  ChildStatus status;
  if (reaped_) return status;
  siginfo_t info{};
  int waited = 0;
  do {
    waited = descriptor_ >= 0 ? ::waitid(P_PIDFD, static_cast<id_t>(descriptor_), &info, WEXITED)
                              : ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED);
  } while (waited != 0 && errno == EINTR);
  reaped_ = true;
  if (waited != 0) return status;
  status.known = true;
  status.exited = info.si_code == CLD_EXITED;
  if (status.exited) {
    status.status = info.si_status;
  } else {
    status.signal = info.si_status;
    status.coreDumped = info.si_code == CLD_DUMPED;
  }
  return status;
}

}  // namespace simcommon
