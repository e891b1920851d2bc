#include "tools/session/StopCleanup.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>

#include "sim/host/RemovedOnStop.h"
#include "sim/host/StopSignals.h"

namespace session {
namespace {

int guards = 0;
// Set before the handlers, read by them.
pid_t owner = 0;
pid_t mainThread = 0;
sigset_t mainMask;
std::array<struct sigaction, NSIG> previous{};
std::array<bool, NSIG> changed{};

void EndBy(int signal) {
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  ::sigemptyset(&plain.sa_mask);
  ::sigaction(signal, &plain, nullptr);
  // Held until the handler returns; then its default action ends the process.
  ::raise(signal);
}

void Stop(int signal) {
  if (::getpid() == owner && ::gettid() != mainThread) {
    ::tgkill(owner, mainThread, signal);
    return;
  }
  if (::getpid() == owner) simhost::RemoveListedOnStop();
  EndBy(signal);
}

bool StartedIgnored(int signal) {
  struct sigaction now {};
  ::sigaction(signal, nullptr, &now);
  return (now.sa_flags & SA_SIGINFO) == 0 && now.sa_handler == SIG_IGN;
}

void Set(int signal, const struct sigaction& action) {
  changed[signal] = ::sigaction(signal, &action, &previous[signal]) == 0;
}

// Whether the mask blocks stop signals that the main thread's own mask did
// not: a hold kept since the output was put in place.
bool HoldsStops(const sigset_t& mask) {
  for (int signal = 1; signal < NSIG; ++signal)
    if (simhost::IsStopSignal(signal) && ::sigismember(&mask, signal) == 1 && ::sigismember(&mainMask, signal) != 1)
      return true;
  return false;
}

}  // namespace

StopCleanup::StopCleanup(Until until) : until_(until) {
  if (guards++ > 0) return;
  owner = ::getpid();
  mainThread = ::gettid();
  ::pthread_sigmask(SIG_SETMASK, nullptr, &mainMask);
  struct sigaction handler {};
  handler.sa_handler = Stop;
  handler.sa_mask = simhost::StopSignals();
  for (int signal = 1; signal < NSIG; ++signal)
    if (simhost::IsStopSignal(signal) && !StartedIgnored(signal)) Set(signal, handler);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ::sigemptyset(&ignore.sa_mask);
  Set(SIGXFSZ, ignore);
}

StopCleanup::~StopCleanup() {
  if (--guards > 0 || until_ == Until::ProcessEnd) return;
  sigset_t now;
  ::pthread_sigmask(SIG_SETMASK, nullptr, &now);
  // A held stop belonged to the run that has ended.
  if (HoldsStops(now)) simhost::DropHeldStops();
  for (int signal = 1; signal < NSIG; ++signal) {
    if (changed[signal]) ::sigaction(signal, &previous[signal], nullptr);
    changed[signal] = false;
  }
  ::pthread_sigmask(SIG_SETMASK, &mainMask, nullptr);
}

}  // namespace session
