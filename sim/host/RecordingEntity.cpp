/*
 * Implements entity objects, which are handles onto an entity record by id, and the enumerator
 * that walks a fixed list of ids and makes a fresh entity object for each one it hands out.
 */
#include "sim/host/RecordingEntity.h"

namespace simhost {

HRESULT ReturnEntity(const std::shared_ptr<Recording>& recording, const int& id, HostEntity** entity) {
  return HandOut<RecordingEntity>(recording, entity, id);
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
    // A negative length, or a positive one with no bytes, is refused; length 0 stores an empty
    // reference.
    if (length < 0 || (length > 0 && !bytes)) return E_INVALIDARG;
    Rec().Entity(id_).reference = std::vector<std::uint8_t>(bytes, bytes + length);
    return S_OK;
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
        // When one hand-out fails, the entities already given in this call are released so the
        // caller is not left holding them.
        for (ULONG i = 0; i < given; ++i) entities[i]->Release();
        return hr;
      }
      ++given;
      ++next_;
    }
    if (fetched) *fetched = given;
    // Fewer than asked, for example 2 of 3 because the ids ran out, gives S_FALSE.
    return given == count ? S_OK : S_FALSE;
  });
}

}  // namespace simhost
