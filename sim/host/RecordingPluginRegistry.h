// The host's registry of plug-ins, and the list and entries it hands out (a
// snapshot of the names at the time of the call).
#pragma once

#include <string>
#include <vector>

#include "host/HostPlugInEntry.h"
#include "host/HostPlugInList.h"
#include "host/HostPluginRegistry.h"
#include "platform/ComObject.h"
#include "sim/host/HostObject.h"
#include "sim/host/RecordingList.h"

namespace simhost {

class RecordingPluginRegistry : public platform::ComObject<RecordingPluginRegistry, HostPluginRegistry>,
                                private HostObject {
 public:
  explicit RecordingPluginRegistry(std::shared_ptr<Recording> recording) : HostObject(std::move(recording)) {}

  HRESULT ReleaseProcess(ULONG processId) override;
  HRESULT GetPlugIns(HostPlugInList** list) override;
};

class RecordingPlugInEntry : public platform::ComObject<RecordingPlugInEntry, HostPlugInEntry>, private HostObject {
 public:
  RecordingPlugInEntry(std::shared_ptr<Recording> recording, std::u16string name)
      : HostObject(std::move(recording)), name_(std::move(name)) {}

  HRESULT GetName(BSTR* name) override;

 private:
  std::u16string name_;
};

using RecordingPlugInList = RecordingList<HostPlugInList, HostPlugInEntry, std::u16string>;

}  // namespace simhost
