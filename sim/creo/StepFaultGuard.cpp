// OpenCASCADE's catch points exist only where this is defined, as the
// library itself was built on this platform (its build configuration
// defines it for some build types only).
#ifndef OCC_CONVERT_SIGNALS
#define OCC_CONVERT_SIGNALS
#endif

#include "sim/creo/StepFaultGuard.h"

#include <OSD_SIGBUS.hxx>
#include <OSD_SIGILL.hxx>
#include <OSD_SIGSEGV.hxx>
#include <Standard_DivideByZero.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>

#include <array>
#include <cstddef>

#include "sim/creo/LeakCheckPause.h"

namespace sim {
namespace {

constexpr std::array<int, 4> kFaults = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};

std::mutex& OneGuard() {
  static std::mutex one;
  return one;
}

// The handlers the guard replaced, by the place of their signal in kFaults.
std::array<struct sigaction, kFaults.size()>& Replaced() {
  static std::array<struct sigaction, kFaults.size()> replaced{};
  return replaced;
}

thread_local StepFaultGuard* tGuard = nullptr;

std::size_t PlaceOf(int signal) {
  for (std::size_t i = 0; i < kFaults.size(); ++i)
    if (kFaults[i] == signal) return i;
  return 0;
}

// A fault that is not the reader's: to the handler that was there before,
// or ended as it would have been without the guard.
void Forward(int signal, siginfo_t* info, void* context) {
  const struct sigaction& before = Replaced()[PlaceOf(signal)];
  if ((before.sa_flags & SA_SIGINFO) && before.sa_sigaction) {
    before.sa_sigaction(signal, info, context);
  } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
    before.sa_handler(signal);
  } else if (before.sa_handler == SIG_DFL) {
    ::signal(signal, SIG_DFL);
    ::raise(signal);
  }
}

}  // namespace

// Jumps to the nearest catch point when a call of this thread's guard is
// running.
void StepFaultGuard::OnFault(int signal, siginfo_t* info, void* context) {
  StepFaultGuard* guard = tGuard;
  if (!guard || !guard->running_) {
    Forward(signal, info, context);
    return;
  }
  guard->faulted_ = true;
  switch (signal) {
    case SIGSEGV:
      OSD_SIGSEGV::NewInstance("SIGSEGV, a bad memory access inside the reader")->Jump();
      break;
    case SIGBUS:
      OSD_SIGBUS::NewInstance("SIGBUS, a bad memory access inside the reader")->Jump();
      break;
    case SIGFPE:
      Standard_DivideByZero::NewInstance("SIGFPE, an arithmetic fault inside the reader")->Jump();
      break;
    default:
      OSD_SIGILL::NewInstance("SIGILL, an illegal instruction inside the reader")->Jump();
      break;
  }
}

StepFaultGuard::StepFaultGuard() : one_(OneGuard()) {
  struct sigaction action{};
  action.sa_sigaction = OnFault;
  // Not deferred: the jump leaves the handler without returning, and the
  // signal must not stay blocked after it.
  action.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kFaults.size(); ++i) ::sigaction(kFaults[i], &action, &Replaced()[i]);
  tGuard = this;
}

StepFaultGuard::~StepFaultGuard() {
  tGuard = nullptr;
  for (std::size_t i = 0; i < kFaults.size(); ++i) ::sigaction(kFaults[i], &Replaced()[i], nullptr);
}

std::optional<std::string> StepFaultGuard::Run(const std::function<void()>& call) {
  // A fault skips the frames between it and the catch point; what they
  // held is not freed.
  const LeakCheckPause pause;
  struct Running {
    explicit Running(bool& flag) : flag_(flag) { flag_ = true; }
    ~Running() { flag_ = false; }
    bool& flag_;
  } running(running_);
  try {
    OCC_CATCH_SIGNALS
    call();
  } catch (const Standard_Failure& failure) {
    const char* message = failure.GetMessageString();
    return std::string(failure.DynamicType()->Name()) + (message && *message ? std::string(": ") + message : "");
  }
  return std::nullopt;
}

}  // namespace sim
