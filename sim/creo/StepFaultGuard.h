// Faults inside OpenCASCADE's STEP reading (a null pointer it follows on a
// malformed entity, a division by zero) turned into its own exceptions, as
// OpenCASCADE provides on this platform: while a guard lives, a fault
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL) in a call run through it jumps to the
// nearest of OpenCASCADE's catch points, which carries on or throws a
// Standard_Failure that Run gives back. Only those four signals are taken,
// and only for the guard's life; a fault in another thread, or outside
// Run, goes to the handler that was there before. One guard at a time.
//
// This header carries no OpenCASCADE type.
#pragma once

#include <signal.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace sim {

class StepFaultGuard {
 public:
  StepFaultGuard();
  ~StepFaultGuard();
  StepFaultGuard(const StepFaultGuard&) = delete;
  StepFaultGuard& operator=(const StepFaultGuard&) = delete;

  // Runs the call; what a failure that escaped it says, or nothing.
  std::optional<std::string> Run(const std::function<void()>& call);

  // Whether any call run so far met a fault, also one that OpenCASCADE
  // caught itself and carried on from.
  bool Faulted() const { return faulted_; }

 private:
  static void OnFault(int signal, siginfo_t* info, void* context);

  std::unique_lock<std::mutex> one_;
  bool running_ = false;
  bool faulted_ = false;
};

}  // namespace sim
