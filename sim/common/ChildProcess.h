// A child process made by fork, held by the parent until it is reaped: the
// holder's end kills and reaps a child still there, however the scope that
// made it is left (an exception included), so that no child outlives it.
// The child is named by a process descriptor where the system has them, so
// that a kill never reaches another process that took its id after someone
// else reaped it.
#pragma once

#include <sys/types.h>

namespace simcommon {

// How a child ended, as far as its parent could learn.
struct ChildStatus {
  // False when someone else took the child's end (SIGCHLD ignored, or a
  // handler that reaps every child), so nothing more is known.
  bool known = false;
  bool exited = false;
  int status = 0;  // the exit status, when it exited
  int signal = 0;  // the signal that ended it
  bool coreDumped = false;
};

class ChildProcess {
 public:
  explicit ChildProcess(pid_t pid);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  void Kill();
  // Waits for the child's end and reaps it; once.
  ChildStatus Wait();

 private:
  pid_t pid_;
  int descriptor_ = -1;
  bool reaped_ = false;
};

}  // namespace simcommon
