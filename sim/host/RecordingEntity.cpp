#include "sim/host/RecordingEntity.h"

namespace simhost {

HRESULT ReturnEntity(const std::shared_ptr<Recording>& recording, int id, HostEntity** entity) {
  ComPtr<RecordingEntity> made = platform::MakeComObject<RecordingEntity>(recording, id);
  if (!made) return E_OUTOFMEMORY;
  *entity = made.Detach();
  return S_OK;
}

HRESULT RecordingEntity::GetId(LONG* id) {
  if (!id) return E_POINTER;
  return Run("HostEntity::GetId", [&] {
    *id = id_;
    return S_OK;
  });
}

HRESULT RecordingEntity::SetReference(LONG length, const BYTE* bytes) {
  return Run("HostEntity::SetReference", [&] {
    if (length < 0 || (length > 0 && !bytes)) return E_INVALIDARG;
    Rec().Entity(id_).reference = std::vector<std::uint8_t>(bytes, bytes + length);
    return S_OK;
  });
}

HRESULT RecordingEntityList::GetCount(LONG* count) {
  if (!count) return E_POINTER;
  return Run("HostEntityList::GetCount", [&] {
    *count = static_cast<LONG>(ids_.size());
    return S_OK;
  });
}

HRESULT RecordingEntityList::GetItem(LONG index, HostEntity** entity) {
  if (!entity) return E_POINTER;
  *entity = nullptr;
  return Run("HostEntityList::GetItem", [&] {
    if (index < 1 || index > static_cast<LONG>(ids_.size())) return E_INVALIDARG;
    return ReturnEntity(Shared(), ids_[index - 1], entity);
  });
}

HRESULT RecordingEntityEnumerator::Next(ULONG count, HostEntity** entities, ULONG* fetched) {
  if (fetched) *fetched = 0;
  if (!entities || (!fetched && count != 1)) return E_POINTER;
  return Run("HostEntityEnumerator::Next", [&] {
    ULONG given = 0;
    while (given < count && next_ < ids_.size()) {
      entities[given] = nullptr;
      const HRESULT hr = ReturnEntity(Shared(), ids_[next_], &entities[given]);
      if (FAILED(hr)) {
        for (ULONG i = 0; i < given; ++i) entities[i]->Release();
        return hr;
      }
      ++given;
      ++next_;
    }
    if (fetched) *fetched = given;
    return given == count ? S_OK : S_FALSE;
  });
}

}  // namespace simhost
