// An item of a host part (named selection, material, coordinate system, body
// name, work point) and lists of them.
#pragma once

#include <vector>

#include "host/HostItem.h"
#include "host/HostItemList.h"
#include "platform/ComObject.h"
#include "sim/host/HostObject.h"
#include "sim/host/RecordedObject.h"

namespace simhost {

class RecordingItem : public platform::ComObject<RecordingItem, HostItem, ISimRecorded>, private HostObject {
 public:
  RecordingItem(std::shared_ptr<Recording> recording, int id) : HostObject(std::move(recording)), id_(id) {}

  HRESULT SetValue(VARIANT value) override;
  int RecordId() override { return id_; }

 private:
  int id_;
};

class RecordingItemList : public platform::ComObject<RecordingItemList, HostItemList>, private HostObject {
 public:
  RecordingItemList(std::shared_ptr<Recording> recording, std::vector<int> ids)
      : HostObject(std::move(recording)), ids_(std::move(ids)) {}

  HRESULT GetCount(LONG* count) override;
  HRESULT GetItem(LONG index, HostItem** item) override;

 private:
  std::vector<int> ids_;
};

// Hands out a new item object for the record id.
HRESULT ReturnItem(const std::shared_ptr<Recording>& recording, int id, HostItem** item);

}  // namespace simhost
