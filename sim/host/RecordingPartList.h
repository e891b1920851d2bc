// The children of a host part.
#pragma once

#include "host/HostPartList.h"
#include "platform/ComObject.h"
#include "sim/host/HostObject.h"

namespace simhost {

// A part list that holds only a count fixed at construction, so GetCount answers the same number
// on every call and carries no part objects.
class RecordingPartList : public platform::ComObject<RecordingPartList, HostPartList>, private HostObject {
 public:
  RecordingPartList(std::shared_ptr<Recording> recording, LONG count)
      : HostObject(std::move(recording)), count_(count) {}

  HRESULT GetCount(LONG* count) override {
    if (!count) return E_POINTER;
    return Run("HostPartList::GetCount", [&] {
      *count = count_;
      return S_OK;
    });
  }

 private:
  LONG count_;
};

}  // namespace simhost
