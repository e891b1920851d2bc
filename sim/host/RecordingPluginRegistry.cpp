/*
 * Implements the plug-in registry and its entries over the shared Recording. ReleaseProcess logs a
 * process id and drops that process's plug-ins, while GetPlugIns copies the current names into a
 * new list whose entries ReturnEntry makes on demand.
 */
#include "sim/host/RecordingPluginRegistry.h"

#include "sim/host/HostValues.h"

namespace simhost {
namespace {

HRESULT ReturnEntry(const std::shared_ptr<Recording>& recording, const std::u16string& name,
                    HostPlugInEntry** entry) {
  return HandOut<RecordingPlugInEntry>(recording, entry, name);
}

}  // namespace

HRESULT RecordingPluginRegistry::ReleaseProcess(ULONG processId) {
  return Run("HostPluginRegistry::ReleaseProcess", [&] {
    Rec().releasedProcesses.push_back(processId);
    // Removes every entry of that process, so later GetPlugIns calls stop listing them; the id
    // above is logged even when nothing matched.
    std::erase_if(Rec().plugIns, [&](const Recording::PlugInEntry& entry) { return entry.processId == processId; });
    return S_OK;
  });
}

HRESULT RecordingPluginRegistry::GetPlugIns(HostPlugInList** list) {
  if (!list) return E_POINTER;
  *list = nullptr;
  return Run("HostPluginRegistry::GetPlugIns", [&] {
    // The names are copied, so a ReleaseProcess after this call leaves the handed-out list
    // unchanged.
    std::vector<std::u16string> names;
    for (const Recording::PlugInEntry& entry : Rec().plugIns) names.push_back(entry.name);
    return HandOut<RecordingPlugInList>(Shared(), list, std::move(names), "HostPlugInList", &ReturnEntry);
  });
}

HRESULT RecordingPlugInEntry::GetName(BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  return Run("HostPlugInEntry::GetName", [&] { return ReturnText(name_, name); });
}

}  // namespace simhost
