// Failure injection for every recording host object: a test names an
// operation ("HostModel::SaveToFile", or "HostParameter::Create" for the
// creation of an object through the class registry) and the call at which it
// should fail, once or from then on. The same plan can run an action at a
// given call, which is how a test cancels a transfer from inside a host call.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/WinTypes.h"
#include "sim/common/CallCounts.h"

namespace simhost {

class FaultPlan {
 public:
  // The call-th call of op (counted from 1) fails with hr.
  void FailOnce(std::string op, int call, HRESULT hr = E_FAIL);
  // The call-th call of op and every later one fail with hr.
  void FailFrom(std::string op, int call, HRESULT hr = E_FAIL);
  // The call-th call of op answers S_OK without doing its work: what it
  // would hand out stays null.
  void SucceedEmptyOnce(std::string op, int call);
  // The call-th call of op runs action before the operation does its work.
  void OnCall(std::string op, int call, std::function<void()> action);
  // Forgets every rule (the call counts stay).
  void Clear();

  // Counts one call of op, runs its actions and answers the failure to
  // inject, kSucceedEmpty for a call that does nothing, or S_OK; with no
  // rule set, counting is all it costs. The second form takes a name in text
  // that lasts as long as the process (a literal).
  HRESULT Enter(std::string_view op);
  HRESULT Enter(const char* op);
  // What Enter answers for a call that succeeds without doing its work.
  static constexpr HRESULT kSucceedEmpty = 0x00040F01;
  // How often op was called so far (also the failed calls).
  int Calls(std::string_view op) const;
  // Every operation called so far, with its count.
  std::map<std::string, int> CallCounts() const { return calls_.All(); }
  // How many calls so far were answered with an injected failure.
  int Injected() const { return injected_; }

 private:
  HRESULT Apply(std::string_view op, int call);

  struct Rule {
    int from = 1;
    bool once = true;
    HRESULT hr = E_FAIL;
    std::function<void()> action;
  };
  std::map<std::string, std::vector<Rule>, std::less<>> rules_;
  simcommon::CallCounts calls_;
  int injected_ = 0;
};

}  // namespace simhost
