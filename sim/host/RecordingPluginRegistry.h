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

namespace simhost {

class RecordingPluginRegistry : public platform::ComObject<RecordingPluginRegistry, HostPluginRegistry>,
                                private HostObject {
 public:
  explicit RecordingPluginRegistry(std::shared_ptr<Recording> recording) : HostObject(std::move(recording)) {}

  HRESULT ReleaseProcess(ULONG processId) override;
  HRESULT GetPlugIns(HostPlugInList** list) override;
};

class RecordingPlugInList : public platform::ComObject<RecordingPlugInList, HostPlugInList>, private HostObject {
 public:
  RecordingPlugInList(std::shared_ptr<Recording> recording, std::vector<std::u16string> names)
      : HostObject(std::move(recording)), names_(std::move(names)) {}

  HRESULT GetCount(LONG* count) override;
  HRESULT GetItem(LONG index, HostPlugInEntry** entry) override;

 private:
  std::vector<std::u16string> names_;
};

class RecordingPlugInEntry : public platform::ComObject<RecordingPlugInEntry, HostPlugInEntry>, private HostObject {
 public:
  RecordingPlugInEntry(std::shared_ptr<Recording> recording, std::u16string name)
      : HostObject(std::move(recording)), name_(std::move(name)) {}

  HRESULT GetName(BSTR* name) override;

 private:
  std::u16string name_;
};

}  // namespace simhost
