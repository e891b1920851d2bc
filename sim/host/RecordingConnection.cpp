#include "sim/host/RecordingConnection.h"

#include <algorithm>

#include "platform/Process.h"
#include "sim/host/HostValues.h"

namespace simhost {

HRESULT RecordingConnection::Connect(IPmPlugIn* plugIn, BSTR name) {
  return Run("HostConnection::Connect", [&] {
    if (!plugIn) return E_POINTER;
    Rec().connections.push_back(ConnectRecord{TextOf(name), false});
    connection_ = static_cast<int>(Rec().connections.size());
    Rec().plugIns.push_back(Recording::PlugInEntry{TextOf(name), plugIn, GetCurrentProcessId(), connection_});
    return S_OK;
  });
}

HRESULT RecordingConnection::Disconnect() {
  return Run("HostConnection::Disconnect", [&] {
    if (!connection_) return S_FALSE;
    Rec().connections[connection_ - 1].disconnected = true;
    std::erase_if(Rec().plugIns, [&](const Recording::PlugInEntry& entry) { return entry.connection == connection_; });
    connection_ = 0;
    return S_OK;
  });
}

HRESULT RecordingConnection::Event(std::string_view operation, EventRecord event) {
  return Run(operation, [&] {
    Rec().events.push_back(std::move(event));
    return S_OK;
  });
}

HRESULT RecordingConnection::OnError(BSTR text) {
  EventRecord event;
  event.type = EventRecord::Type::Error;
  event.text = TextOf(text);
  return Event("HostConnection::OnError", std::move(event));
}

HRESULT RecordingConnection::OnWarning(BSTR text) {
  EventRecord event;
  event.type = EventRecord::Type::Warning;
  event.text = TextOf(text);
  return Event("HostConnection::OnWarning", std::move(event));
}

HRESULT RecordingConnection::OnProgress(ULONG total, ULONG phase, BSTR text) {
  EventRecord event;
  event.type = EventRecord::Type::Progress;
  event.total = total;
  event.phase = phase;
  event.text = TextOf(text);
  return Event("HostConnection::OnProgress", std::move(event));
}

HRESULT RecordingConnection::OnTransferBegin(BSTR document, ULONG processId) {
  EventRecord event;
  event.type = EventRecord::Type::Begin;
  if (document) event.document = TextOf(document);
  event.processId = processId;
  return Event("HostConnection::OnTransferBegin", std::move(event));
}

HRESULT RecordingConnection::OnTransferEnd(ULONG processId) {
  EventRecord event;
  event.type = EventRecord::Type::End;
  event.processId = processId;
  return Event("HostConnection::OnTransferEnd", std::move(event));
}

}  // namespace simhost
