#include "sim/host/RecordingPluginRegistry.h"

#include "sim/host/HostValues.h"

namespace simhost {

HRESULT RecordingPluginRegistry::ReleaseProcess(ULONG processId) {
  return Run("HostPluginRegistry::ReleaseProcess", [&] {
    Rec().releasedProcesses.push_back(processId);
    std::erase_if(Rec().plugIns, [&](const Recording::PlugInEntry& entry) { return entry.processId == processId; });
    return S_OK;
  });
}

HRESULT RecordingPluginRegistry::GetPlugIns(HostPlugInList** list) {
  if (!list) return E_POINTER;
  *list = nullptr;
  return Run("HostPluginRegistry::GetPlugIns", [&] {
    std::vector<std::u16string> names;
    for (const Recording::PlugInEntry& entry : Rec().plugIns) names.push_back(entry.name);
    ComPtr<RecordingPlugInList> made = platform::MakeComObject<RecordingPlugInList>(Shared(), std::move(names));
    if (!made) return E_OUTOFMEMORY;
    *list = made.Detach();
    return S_OK;
  });
}

HRESULT RecordingPlugInList::GetCount(LONG* count) {
  if (!count) return E_POINTER;
  return Run("HostPlugInList::GetCount", [&] {
    *count = static_cast<LONG>(names_.size());
    return S_OK;
  });
}

HRESULT RecordingPlugInList::GetItem(LONG index, HostPlugInEntry** entry) {
  if (!entry) return E_POINTER;
  *entry = nullptr;
  return Run("HostPlugInList::GetItem", [&] {
    if (index < 1 || index > static_cast<LONG>(names_.size())) return E_INVALIDARG;
    ComPtr<RecordingPlugInEntry> made = platform::MakeComObject<RecordingPlugInEntry>(Shared(), names_[index - 1]);
    if (!made) return E_OUTOFMEMORY;
    *entry = made.Detach();
    return S_OK;
  });
}

HRESULT RecordingPlugInEntry::GetName(BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  return Run("HostPlugInEntry::GetName", [&] { return ReturnText(name_, name); });
}

}  // namespace simhost
