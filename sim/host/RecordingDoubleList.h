// A list of numbers used as an item's value.
#pragma once

#include <vector>

#include "host/HostDoubleList.h"
#include "platform/ComObject.h"
#include "sim/host/HostObject.h"
#include "sim/host/RecordedObject.h"
#include "sim/host/TableDispatch.h"

namespace simhost {

// Reachable through its vtable, by dispatch name, and as a recorded value, so the recording can
// read the list back through Describe.
class RecordingDoubleList
    : public platform::ComObject<RecordingDoubleList, TableDispatch<HostDoubleList>, ISimRecordedValue>,
      private HostObject {
 public:
  explicit RecordingDoubleList(std::shared_ptr<Recording> recording);

  HRESULT Add(double value) override;
  void Describe(Value& value) override;

 private:
  const platform::DispatchHelper& DispatchTable() const override;

  // Values in the order Add received them, duplicates kept.
  std::vector<double> values_;
};

}  // namespace simhost
