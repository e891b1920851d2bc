#include "sim/creo/FailureInjector.h"

#include "sim/creo/Session.h"

namespace sim {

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

void FailureInjector::Clear() {
  calls_.clear();
  failures_.clear();
}

ProError FailureInjector::OnCall(std::string_view function) {
  auto count = calls_.find(function);
  if (count == calls_.end()) count = calls_.emplace(std::string(function), 0).first;
  const int call = ++count->second;
  auto [first, last] = failures_.equal_range(function);
  for (auto it = first; it != last; ++it) {
    const Failure& failure = it->second;
    if (failure.once ? call == failure.firstCall : call >= failure.firstCall) {
      ProError status = failure.status;
      if (failure.once) failures_.erase(it);
      return status;
    }
  }
  return PRO_TK_NO_ERROR;
}

int FailureInjector::CallCount(std::string_view function) const {
  auto it = calls_.find(function);
  return it == calls_.end() ? 0 : it->second;
}

ProError Injected(std::string_view function) { return Session::Get().Failures().OnCall(function); }

}  // namespace sim
