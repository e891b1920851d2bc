// The state the recording host objects share: everything they received, the
// failure plan, and the few answers a test can choose. Records are kept in
// tables indexed by id - 1; a record refers to another by its id.
#pragma once

#include <string>
#include <vector>

#include "host/IPmPlugIn.h"
#include "platform/ComPtr.h"
#include "sim/host/FaultPlan.h"
#include "sim/host/Records.h"
#include "sim/host/SettingsValues.h"

namespace simhost {

class RecordingSelectionManager;

class Recording {
 public:
  // Tables (index = id - 1).
  std::vector<PartRecord> parts;
  std::vector<EntityRecord> entities;
  std::vector<BuilderRecord> builders;
  std::vector<ItemRecord> items;
  std::vector<ParameterRecord> parameters;
  std::vector<PropertyRecord> properties;

  // Logs, in the order received.
  std::vector<EventRecord> events;
  std::vector<SaveRecord> saves;
  std::vector<ConnectRecord> connections;
  std::vector<std::u16string> messageKeys;        // keys asked of HostModel::GetMessageText
  std::vector<SettingsValues> loadedSettings;     // what each HostSettings::LoadFromStream read
  std::vector<ULONG> releasedProcesses;           // HostPluginRegistry::ReleaseProcess
  std::vector<ManagerCallRecord> managerCalls;
  int resets = 0;                                 // HostModel::Reset calls

  // The plug-ins the host knows (Connect adds, Disconnect and ReleaseProcess drop).
  struct PlugInEntry {
    std::u16string name;
    ComPtr<IPmPlugIn> plugIn;  // null for an entry a test added
    ULONG processId = 0;
    int connection = 0;        // index + 1 into connections; 0 for a test's entry
  };
  std::vector<PlugInEntry> plugIns;

  int model = 1;              // generation of the host model; Reset starts the next
  bool volumeNeeded = true;   // the answer of HostPart::QueryVolumeNeeded
  bool probeOnSave = false;   // SaveToFile first asks every evaluator (ProbeEvaluators)
  FaultPlan faults;

  // Named-selection managers alive now (they register themselves).
  std::vector<RecordingSelectionManager*> managers;

  PartRecord& Part(int id) { return parts.at(id - 1); }
  EntityRecord& Entity(int id) { return entities.at(id - 1); }
  BuilderRecord& Builder(int id) { return builders.at(id - 1); }
  ItemRecord& Item(int id) { return items.at(id - 1); }
  ParameterRecord& Parameter(int id) { return parameters.at(id - 1); }
  PropertyRecord& Property(int id) { return properties.at(id - 1); }

  // New records; each returns the new id.
  int AddPart(PartRecord::Made made, int parent);
  int AddEntity(EntityRecord record);
  int AddBuilder();
  int AddItem(ItemRecord record);
  int AddParameter();
  int AddProperty(PropertyRecord record);
};

}  // namespace simhost
