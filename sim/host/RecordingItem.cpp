#include "sim/host/RecordingItem.h"

#include "sim/host/HostValues.h"

namespace simhost {

HRESULT ReturnItem(const std::shared_ptr<Recording>& recording, int id, HostItem** item) {
  ComPtr<RecordingItem> made = platform::MakeComObject<RecordingItem>(recording, id);
  if (!made) return E_OUTOFMEMORY;
  *item = made.Detach();
  return S_OK;
}

HRESULT RecordingItem::SetValue(VARIANT value) {
  return Run("HostItem::SetValue", [&] {
    Rec().Item(id_).value = ValueOf(value);
    return S_OK;
  });
}

HRESULT RecordingItemList::GetCount(LONG* count) {
  if (!count) return E_POINTER;
  return Run("HostItemList::GetCount", [&] {
    *count = static_cast<LONG>(ids_.size());
    return S_OK;
  });
}

HRESULT RecordingItemList::GetItem(LONG index, HostItem** item) {
  if (!item) return E_POINTER;
  *item = nullptr;
  return Run("HostItemList::GetItem", [&] {
    if (index < 1 || index > static_cast<LONG>(ids_.size())) return E_INVALIDARG;
    return ReturnItem(Shared(), ids_[index - 1], item);
  });
}

}  // namespace simhost
