// The signals that stop a process from outside, and holding them back in a
// thread for a while: what must happen whole (a file renamed into place
// together with what that changes) is done with them held, and a stop that
// comes meanwhile waits until it is done.
#pragma once

#include <signal.h>

namespace simhost {

// The signals whose default action ends the process and that a stop from
// outside sends (a user, a terminal, a pipe, a timer): SIGHUP, SIGINT,
// SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF,
// SIGXCPU, SIGIO, SIGPWR, SIGSTKFLT and the real-time signals. Faults
// (SIGSEGV and kin) are not among them.
bool IsStopSignal(int signal);
sigset_t StopSignals();

// Blocks the stop signals in the calling thread while it lives, and then
// puts the thread's mask back. Kept, the hold outlasts the object: the stop
// signals stay blocked in the thread until its owner drops them
// (DropHeldStops and its own mask put back) or the process ends, which
// discards what waits.
class StopsHeld {
 public:
  StopsHeld();
  ~StopsHeld();
  StopsHeld(const StopsHeld&) = delete;
  StopsHeld& operator=(const StopsHeld&) = delete;

  void Keep() { kept_ = true; }

 private:
  sigset_t previous_;
  bool kept_ = false;
};

// Discards the stop signals that wait for the calling thread, or for the
// process, while the thread blocks them; its mask is left as it is.
void DropHeldStops();

}  // namespace simhost
