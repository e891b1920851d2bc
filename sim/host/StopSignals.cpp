/*
 * Names the stop signals, blocks them in the calling thread for a StopsHeld's lifetime, and drains
 * the ones left waiting once the thread still blocks them.
 */
#include "sim/host/StopSignals.h"

#include <pthread.h>

#include <ctime>

namespace simhost {

bool IsStopSignal(int signal) {
  switch (signal) {
    case SIGHUP:
    case SIGINT:
    case SIGQUIT:
    case SIGTERM:
    case SIGPIPE:
    case SIGALRM:
    case SIGUSR1:
    case SIGUSR2:
    case SIGVTALRM:
    case SIGPROF:
    case SIGXCPU:
    case SIGIO:
    case SIGPWR:
    case SIGSTKFLT:
      return true;
    default:
      // Every real-time signal counts as well; SIGRTMIN and SIGRTMAX are read at run time, so this
      // range is checked rather than listed.
      return signal >= SIGRTMIN && signal <= SIGRTMAX;
  }
}

sigset_t StopSignals() {
  sigset_t set;
  ::sigemptyset(&set);
  for (int signal = 1; signal < NSIG; ++signal)
    if (IsStopSignal(signal)) ::sigaddset(&set, signal);
  return set;
}

StopsHeld::StopsHeld() {
  const sigset_t stops = StopSignals();
  ::pthread_sigmask(SIG_BLOCK, &stops, &previous_);
}

StopsHeld::~StopsHeld() {
  // A kept hold leaves the stop signals blocked after the object is gone, and previous_ is then
  // never restored.
  if (!kept_) ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

void DropHeldStops() {
  const sigset_t stops = StopSignals();
  const timespec now{0, 0};
  // With a zero timeout each call takes one waiting stop signal at once and returns its number;
  // once none waits it returns -1, ending the loop.
  while (::sigtimedwait(&stops, nullptr, &now) > 0) {
  }
}

}  // namespace simhost
