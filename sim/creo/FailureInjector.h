// Makes TOOLKIT calls fail on request, so that every failure path of the
// module can be reached from a test. Every TOOLKIT function of the session
// starts with
//     if (ProError status = sim::Injected(__func__)) return status;
// which also counts the call.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "creo/Status.h"

namespace sim {

class FailureInjector {
 public:
  // The k-th call of the function from now on fails with the status (once).
  void FailOnce(std::string_view function, ProError status, int k = 1);
  // Every call of the function from the k-th one from now on fails.
  void FailFrom(std::string_view function, ProError status, int k = 1);
  // Disarms every failure of the function.
  void Disarm(std::string_view function);
  void Clear();

  // Counts the call; the status it must fail with, or PRO_TK_NO_ERROR.
  ProError OnCall(std::string_view function);
  // Calls of the function since the session was reset.
  int CallCount(std::string_view function) const;

 private:
  struct Failure {
    ProError status = PRO_TK_NO_ERROR;
    int firstCall = 0;  // in the function's call count
    bool once = true;
  };
  std::map<std::string, int, std::less<>> calls_;
  std::multimap<std::string, Failure, std::less<>> failures_;
};

// The session's injector: counts the call and answers its armed failure.
ProError Injected(std::string_view function);

}  // namespace sim
