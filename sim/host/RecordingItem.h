// An item of a host part (named selection, material, coordinate system, body
// name, work point), and lists of items.
#pragma once

#include <vector>

#include "host/HostItem.h"
#include "host/HostItemList.h"
#include "platform/ComObject.h"
#include "sim/host/HostObject.h"
#include "sim/host/RecordedObject.h"
#include "sim/host/RecordingList.h"

namespace simhost {

class RecordingItem : public platform::ComObject<RecordingItem, HostItem, ISimRecorded>, private HostObject {
 public:
  RecordingItem(std::shared_ptr<Recording> recording, int id) : HostObject(std::move(recording)), id_(id) {}

  HRESULT SetValue(VARIANT value) override;
  int RecordId() override { return id_; }

 private:
  int id_;
};

using RecordingItemList = RecordingList<HostItemList, HostItem, int>;

// Hands out a new item object for the record id.
HRESULT ReturnItem(const std::shared_ptr<Recording>& recording, const int& id, HostItem** item);

}  // namespace simhost
