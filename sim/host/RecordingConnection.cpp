/*
 * Records a plug-in's connection and the events it reports into the shared recording. Connect
 * appends a connection record and a plug-in entry tagged with the connection's 1-based number.
 * Disconnect marks that record and drops every plug-in entry tagged with it. Each event method
 * goes through Event, which fills one EventRecord in a callback and appends it, so events keep
 * their call order; each method passes its host operation name to Run.
 */
#include "sim/host/RecordingConnection.h"

#include <algorithm>

#include "platform/Process.h"
#include "sim/host/HostValues.h"

namespace simhost {

HRESULT RecordingConnection::Connect(IPmPlugIn* plugIn, BSTR name) {
  return Run("HostConnection::Connect", [&] {
    if (!plugIn) return E_POINTER;
    Rec().connections.push_back(ConnectRecord{TextOf(name), false});
    // The number is the new record's index plus one, so 0 can mean not connected; a second Connect
    // on this object moves it to the newest record.
    connection_ = static_cast<int>(Rec().connections.size());
    Rec().plugIns.push_back(Recording::PlugInEntry{TextOf(name), plugIn, GetCurrentProcessId(), connection_});
    return S_OK;
  });
}

HRESULT RecordingConnection::Disconnect() {
  return Run("HostConnection::Disconnect", [&] {
    // With no Connect before it, or after a Disconnect, there is nothing to undo, so S_FALSE
    // reports that nothing changed.
    if (!connection_) return S_FALSE;
    Rec().connections[connection_ - 1].disconnected = true;
    // Removes every plug-in entry registered under this connection number, whatever its name.
    std::erase_if(Rec().plugIns, [&](const Recording::PlugInEntry& entry) { return entry.connection == connection_; });
    connection_ = 0;
    return S_OK;
  });
}

HRESULT RecordingConnection::Event(const char* operation, const std::function<void(EventRecord&)>& fill) {
  return Run(operation, [&] {
    EventRecord event;
    fill(event);
    Rec().events.push_back(event);
    return S_OK;
  });
}

HRESULT RecordingConnection::OnError(BSTR text) {
  return Event("HostConnection::OnError", [&](EventRecord& e) {
    e.type = EventRecord::Type::Error;
    e.text = TextOf(text);
  });
}

HRESULT RecordingConnection::OnWarning(BSTR text) {
  return Event("HostConnection::OnWarning", [&](EventRecord& e) {
    e.type = EventRecord::Type::Warning;
    e.text = TextOf(text);
  });
}

HRESULT RecordingConnection::OnProgress(ULONG total, ULONG phase, BSTR text) {
  return Event("HostConnection::OnProgress", [&](EventRecord& e) {
    e.type = EventRecord::Type::Progress;
    e.total = total;
    e.phase = phase;
    e.text = TextOf(text);
  });
}

HRESULT RecordingConnection::OnTransferBegin(BSTR document, ULONG processId) {
  return Event("HostConnection::OnTransferBegin", [&](EventRecord& e) {
    e.type = EventRecord::Type::Begin;
    if (document) e.document = TextOf(document);
    e.processId = processId;
  });
}

HRESULT RecordingConnection::OnTransferEnd(ULONG processId) {
  return Event("HostConnection::OnTransferEnd", [&](EventRecord& e) {
    e.type = EventRecord::Type::End;
    e.processId = processId;
  });
}

}  // namespace simhost
