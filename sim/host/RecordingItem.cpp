/*
 * Makes item objects for item record ids, and stores a converted VARIANT as an item record's
 * value.
 */
#include "sim/host/RecordingItem.h"

#include "sim/host/HostValues.h"

namespace simhost {

HRESULT ReturnItem(const std::shared_ptr<Recording>& recording, const int& id, HostItem** item) {
  return HandOut<RecordingItem>(recording, item, id);
}

HRESULT RecordingItem::SetValue(VARIANT value) {
  return Run("HostItem::SetValue", [&] {
    Rec().Item(id_).value = ValueOf(value);
    return S_OK;
  });
}

}  // namespace simhost
