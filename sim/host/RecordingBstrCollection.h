// A collection of BSTRs: part names of a selective update, the old-name
// property's value, the named-selection manager's name list.
#pragma once

#include <string>
#include <vector>

#include "host/IOrvBSTRColl.h"
#include "platform/ComObject.h"
#include "sim/host/HostObject.h"
#include "sim/host/RecordedObject.h"
#include "sim/host/TableDispatch.h"

namespace simhost {

class RecordingBstrCollection
    : public platform::ComObject<RecordingBstrCollection, TableDispatch<IOrvBSTRColl>, ISimRecordedValue>,
      private HostObject {
 public:
  explicit RecordingBstrCollection(std::shared_ptr<Recording> recording, std::vector<std::u16string> items = {})
      : HostObject(std::move(recording)), items_(std::move(items)) {}

  HRESULT Count(LONG* count) override;
  HRESULT Item(LONG index, BSTR* item) override;
  // Not offered: nothing here walks the collection by enumerator.
  HRESULT _NewEnum(IUnknown** enumerator) override;
  HRESULT Add(BSTR item) override;
  HRESULT RemoveAt(LONG index) override;
  HRESULT Clear() override;
  HRESULT FindItem(BSTR item, LONG* index) override;

  void Describe(Value& value) override;
  const std::vector<std::u16string>& Items() const { return items_; }

 private:
  const platform::DispatchHelper& DispatchTable() const override;

  std::vector<std::u16string> items_;
};

}  // namespace simhost
