// A child process made by fork, held by the parent until it is reaped: the
// holder's end kills and reaps a child still there, however the scope that
// made it is left (an exception included), so that no child outlives it.
// The child is named by a process descriptor where the system has them, so
// that a kill never reaches another process that took its id after someone
// else reaped it.
#pragma once

#include <sys/types.h>

#include "sim/common/ChildEnd.h"
#include "sim/common/Descriptor.h"

namespace simcommon {

class ChildProcess {
 public:
  explicit ChildProcess(pid_t pid);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  void Kill();
  // Waits for the child's end and reaps it; once. Exited, signalled, or
  // reaped elsewhere.
  ChildEnd Wait();

 private:
  pid_t pid_;
  Descriptor descriptor_;  // -1 where the system has none
  bool coreAllowed_;  // by this process's limit, when the child was made
  bool reaped_ = false;
};

}  // namespace simcommon
