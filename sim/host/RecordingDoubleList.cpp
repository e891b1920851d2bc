/*
 * Collects the numbers the module adds and gives them to the recording as a list-of-reals value
 * when described; the dispatch table lets late-bound callers reach Add by name.
 */
#include "sim/host/RecordingDoubleList.h"

#include "platform/DispInvoke.h"

namespace simhost {

const platform::DispatchHelper& RecordingDoubleList::DispatchTable() const {
  static const platform::InterfaceEntry entry{
      IID_HostDoubleList,
      u"HostDoubleList",
      {{u"Add", 1, INVOKE_FUNC, {VT_R8}, VT_EMPTY, platform::MakeInvoker<&HostDoubleList::Add>()}}};
  // Built once on first use and shared by every list object.
  static const platform::DispatchHelper helper(entry);
  return helper;
}

RecordingDoubleList::RecordingDoubleList(std::shared_ptr<Recording> recording)
    : HostObject(std::move(recording)) {}

HRESULT RecordingDoubleList::Add(double value) {
  return Run("HostDoubleList::Add", [&] {
    values_.push_back(value);
    return S_OK;
  });
}

void RecordingDoubleList::Describe(Value& value) {
  value.type = Value::Type::Reals;
  value.reals = values_;
}

}  // namespace simhost
