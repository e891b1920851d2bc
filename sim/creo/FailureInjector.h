// Makes TOOLKIT calls fail on request, so that every failure path of the
// module can be reached from a test. Every TOOLKIT function of the session
// starts with
//     if (ProError status = sim::Injected(__func__)) return status;
// which also counts the call; with no failure armed that is all it costs.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "creo/Status.h"
#include "sim/common/CallCounts.h"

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
  // function: the TOOLKIT function's __func__.
  ProError OnCall(const char* function) {
    const int call = calls_.CountLiteral(function);
    return failures_.empty() ? PRO_TK_NO_ERROR : Armed(function, call);
  }
  // Calls of the function since the session was reset.
  int CallCount(std::string_view function) const;
  // Every function called since then, with its count.
  std::map<std::string, int> CallCounts() const { return calls_.All(); }
  // How many calls since then were answered with an armed failure.
  int Injected() const { return injected_; }

 private:
  ProError Armed(const char* function, int call);

  struct Failure {
    ProError status = PRO_TK_NO_ERROR;
    int firstCall = 0;  // in the function's call count
    bool once = true;
  };
  simcommon::CallCounts calls_;
  std::multimap<std::string, Failure, std::less<>> failures_;
  int injected_ = 0;
};

// The session's injector: counts the call and answers its armed failure.
// function: the TOOLKIT function's __func__.
ProError Injected(const char* function);

}  // namespace sim
