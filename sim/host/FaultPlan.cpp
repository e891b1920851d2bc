/*
 * Keeps rules by operation name and answers each counted call with the result to inject. Every
 * Enter counts its call first, so numbering starts at an operation's first call even while no rule
 * exists. Apply then matches that number against the operation's rules.
 */
#include "sim/host/FaultPlan.h"

#include <utility>

namespace simhost {

void FaultPlan::FailOnce(std::string op, int call, HRESULT hr) {
  // once is false, so the rule matches this call and every later one.
  rules_[std::move(op)].push_back(Rule{call, true, hr, {}});
}

void FaultPlan::FailFrom(std::string op, int call, HRESULT hr) {
  rules_[std::move(op)].push_back(Rule{call, false, hr, {}});
}

void FaultPlan::SucceedEmptyOnce(std::string op, int call) {
  rules_[std::move(op)].push_back(Rule{call, true, kSucceedEmpty, {}});
}

void FaultPlan::OnCall(std::string op, int call, std::function<void()> action) {
  rules_[std::move(op)].push_back(Rule{call, true, S_OK, std::move(action)});
}

void FaultPlan::Clear() { rules_.clear(); }

HRESULT FaultPlan::Enter(std::string_view op) {
  const int call = calls_.Count(op);
  // Calls are counted even when no rules exist, so a rule added later numbers calls from the first
  // one.
  return rules_.empty() ? S_OK : Apply(op, call);
}

HRESULT FaultPlan::Enter(const char* op) {
  const int call = calls_.CountLiteral(op);
  return rules_.empty() ? S_OK : Apply(op, call);
}

HRESULT FaultPlan::Apply(std::string_view op, int call) {
  auto found = rules_.find(op);
  if (found == rules_.end()) return S_OK;
  // Copy what applies first: an action may add rules or re-enter the plan.
  std::vector<Rule> hits;
  for (const Rule& rule : found->second)
    if (rule.once ? call == rule.from : call >= rule.from) hits.push_back(rule);
  HRESULT result = S_OK;
  for (const Rule& rule : hits) {
    if (rule.action) rule.action();
    // Every matching action runs. The first non-S_OK code sets the result, and a later rule
    // replaces it only while that result is still a success code.
    if (rule.hr != S_OK && SUCCEEDED(result)) result = rule.hr;
  }
  // Only a result that FAILED counts toward Injected.
  if (FAILED(result)) ++injected_;
  return result;
}

int FaultPlan::Calls(std::string_view op) const { return calls_.Calls(op); }

}  // namespace simhost
