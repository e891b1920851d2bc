// A property set and its properties (the old-name property of a part).
#pragma once

#include "host/HostProperty.h"
#include "host/HostPropertySet.h"
#include "platform/ComObject.h"
#include "sim/host/HostObject.h"
#include "sim/host/RecordedObject.h"

namespace simhost {

// A property that holds only its record id. SetValue writes through the Recording rather than to a
// member, and RecordId lets a test read the id back through ISimRecorded.
class RecordingProperty : public platform::ComObject<RecordingProperty, HostProperty, ISimRecorded>,
                          private HostObject {
 public:
  RecordingProperty(std::shared_ptr<Recording> recording, int id) : HostObject(std::move(recording)), id_(id) {}

  HRESULT SetValue(VARIANT value) override;
  int RecordId() override { return id_; }

 private:
  int id_;
};

// A property factory with no state of its own. Each CreateProperty call adds a record and returns
// a new property object for that record's id.
class RecordingPropertySet : public platform::ComObject<RecordingPropertySet, HostPropertySet>,
                             private HostObject {
 public:
  explicit RecordingPropertySet(std::shared_ptr<Recording> recording) : HostObject(std::move(recording)) {}

  HRESULT CreateProperty(LONG type, BSTR name, LONG flag, HostProperty** property) override;
};

}  // namespace simhost
