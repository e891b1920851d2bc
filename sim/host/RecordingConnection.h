// The link to the host: registers the plug-in under its name and records the
// events of each transfer in order.
#pragma once

#include <functional>

#include "host/HostConnection.h"
#include "platform/ComObject.h"
#include "sim/host/HostObject.h"

namespace simhost {

class RecordingConnection : public platform::ComObject<RecordingConnection, HostConnection>, private HostObject {
 public:
  explicit RecordingConnection(std::shared_ptr<Recording> recording) : HostObject(std::move(recording)) {}

  HRESULT Connect(IPmPlugIn* plugIn, BSTR name) override;
  HRESULT Disconnect() override;
  HRESULT OnError(BSTR text) override;
  HRESULT OnWarning(BSTR text) override;
  HRESULT OnProgress(ULONG total, ULONG phase, BSTR text) override;
  HRESULT OnTransferBegin(BSTR document, ULONG processId) override;
  HRESULT OnTransferEnd(ULONG processId) override;

 private:
  HRESULT Event(const char* operation, const std::function<void(EventRecord&)>& fill);

  int connection_ = 0;  // index + 1 of this object's last Connect in the recording
};

}  // namespace simhost
