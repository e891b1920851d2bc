/*
 * Arms, matches and clears failures keyed by function name. Each armed failure holds the absolute
 * call number from which it applies, taken from calls_, which OnCall advances on every call. Armed
 * then compares each new call number against that stored number.
 */
#include "sim/creo/FailureInjector.h"

#include "sim/creo/Session.h"

namespace sim {

// k counts from the calls made so far: after 3 calls, k = 1 arms call 4.
void FailureInjector::FailOnce(std::string_view function, ProError status, int k) {
  failures_.emplace(std::string(function), Failure{status, CallCount(function) + k, true});
}

void FailureInjector::FailFrom(std::string_view function, ProError status, int k) {
  failures_.emplace(std::string(function), Failure{status, CallCount(function) + k, false});
}

void FailureInjector::Disarm(std::string_view function) {
  auto [first, last] = failures_.equal_range(function);
  failures_.erase(first, last);
}

// The counts are reset along with the failures, because firstCall values taken from the old counts
// would no longer line up.
void FailureInjector::Clear() {
  calls_.Clear();
  injected_ = 0;
  failures_.clear();
}

// Takes the function's failures in the order they were armed and answers with the first that
// matches; a once failure is erased when it fires, while a from failure stays armed.
ProError FailureInjector::Armed(const char* function, int call) {
  auto [first, last] = failures_.equal_range(function);
  for (auto it = first; it != last; ++it) {
    const Failure& failure = it->second;
    if (failure.once ? call == failure.firstCall : call >= failure.firstCall) {
      ProError status = failure.status;
      if (failure.once) failures_.erase(it);
      ++injected_;
      return status;
    }
  }
  return PRO_TK_NO_ERROR;
}

int FailureInjector::CallCount(std::string_view function) const { return calls_.Calls(function); }

ProError Injected(const char* function) { return Session::Get().Failures().OnCall(function); }

}  // namespace sim
