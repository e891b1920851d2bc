// A host entity, and the lists and enumerators that hand entities out.
#pragma once

#include <vector>

#include "host/HostEntity.h"
#include "host/HostEntityEnumerator.h"
#include "host/HostEntityList.h"
#include "platform/ComObject.h"
#include "sim/host/HostObject.h"
#include "sim/host/RecordedObject.h"
#include "sim/host/RecordingList.h"

namespace simhost {

// A handle on one entity record: it keeps only the id, and every call reads or writes that record
// in the shared recording.
class RecordingEntity : public platform::ComObject<RecordingEntity, HostEntity, ISimRecorded>, private HostObject {
 public:
  RecordingEntity(std::shared_ptr<Recording> recording, int id) : HostObject(std::move(recording)), id_(id) {}

  HRESULT GetId(LONG* id) override;
  HRESULT SetReference(LONG length, const BYTE* bytes) override;
  int RecordId() override { return id_; }

 private:
  // Record id, also returned by RecordId so other objects can map this entity back to its record.
  int id_;
};

using RecordingEntityList = RecordingList<HostEntityList, HostEntity, int>;

// Walks the snapshot of ids it was given when made; entities added later are not seen.
class RecordingEntityEnumerator : public platform::ComObject<RecordingEntityEnumerator, HostEntityEnumerator>,
                                  private HostObject {
 public:
  RecordingEntityEnumerator(std::shared_ptr<Recording> recording, std::vector<int> ids)
      : HostObject(std::move(recording)), ids_(std::move(ids)) {}

  HRESULT Next(ULONG count, HostEntity** entities, ULONG* fetched) override;

 private:
  std::vector<int> ids_;
  // Position of the next id to hand out; Next only moves it forward.
  std::size_t next_ = 0;
};

// Hands out a new entity object for the record id.
HRESULT ReturnEntity(const std::shared_ptr<Recording>& recording, const int& id, HostEntity** entity);

}  // namespace simhost
