// A parameter or dimension the module fills before adding it to a part.
#pragma once

#include "host/HostParameter.h"
#include "platform/ComObject.h"
#include "sim/host/HostObject.h"
#include "sim/host/RecordedObject.h"

namespace simhost {

// Also exposes its record id as a recorded object, which is how a part's AddParameter finds the
// record.
class RecordingParameter : public platform::ComObject<RecordingParameter, HostParameter, ISimRecorded>,
                           private HostObject {
 public:
  // The record is added when the object is made, so every parameter object owns one record even if
  // it is never added to a part.
  explicit RecordingParameter(std::shared_ptr<Recording> recording)
      : HostObject(std::move(recording)), id_(Rec().AddParameter()) {}

  HRESULT SetName(BSTR name) override;
  HRESULT SetValue(VARIANT value) override;
  HRESULT SetUpperTolerance(VARIANT value) override;
  HRESULT SetLowerTolerance(VARIANT value) override;
  HRESULT SetValueKind(LONG kind) override;
  HRESULT SetEditable(LONG editable) override;
  int RecordId() override { return id_; }

 private:
  int id_;
};

}  // namespace simhost
