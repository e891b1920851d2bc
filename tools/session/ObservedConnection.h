// The host connection of a session: the recording host's connection, which
// keeps every event, with an observer that sees each event as it arrives.
#pragma once

#include "host/HostConnection.h"
#include "platform/ComObject.h"
#include "tools/session/SessionObserver.h"

namespace session {

class ObservedConnection : public platform::ComObject<ObservedConnection, HostConnection> {
 public:
  ObservedConnection(ComPtr<HostConnection> recording, SessionObserver& observer)
      : recording_(std::move(recording)), observer_(observer) {}

  HRESULT Connect(IPmPlugIn* plugIn, BSTR name) override { return recording_->Connect(plugIn, name); }
  HRESULT Disconnect() override { return recording_->Disconnect(); }
  HRESULT OnError(BSTR text) override;
  HRESULT OnWarning(BSTR text) override;
  HRESULT OnProgress(ULONG total, ULONG phase, BSTR text) override;
  HRESULT OnTransferBegin(BSTR document, ULONG processId) override {
    return recording_->OnTransferBegin(document, processId);
  }
  HRESULT OnTransferEnd(ULONG processId) override { return recording_->OnTransferEnd(processId); }

 private:
  ComPtr<HostConnection> recording_;
  SessionObserver& observer_;
};

}  // namespace session
