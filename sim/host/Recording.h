// The state the recording host objects share: everything they received, the
// failure plan, and the few answers a test can choose. Records are kept in
// tables indexed by id - 1; a record refers to another by its id.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/IPmPlugIn.h"
#include "platform/ComPtr.h"
#include "sim/host/FaultPlan.h"
#include "sim/host/OutputTarget.h"
#include "sim/host/Records.h"
#include "sim/host/SettingsValues.h"

namespace simhost {

class RecordingSelectionManager;

class Recording {
 public:
  // Tables (index = id - 1), except entities: they are released with their
  // transfer (see AddBuilder), so the table holds ids from FirstEntity() on.
  // A refresh's input (HostInput.h) reads the parts, their parameters and
  // builders of every saved generation and the reference bytes of the
  // geometry the host still holds: what it holds for a part passed as
  // unchanged comes from the transfer that read it.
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
  // Why the last HostModel::SaveToFile wrote nothing, in one line naming the
  // file; empty after a save that wrote its file.
  std::string saveError;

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
  // A save to this path (as the host maps it) writes where the target was
  // judged, never where the path leads by then.
  std::string outputPath;
  std::shared_ptr<const OutputTarget> output;
  FaultPlan faults;

  // Named-selection managers alive now (they register themselves).
  std::vector<RecordingSelectionManager*> managers;

  PartRecord& Part(int id) { return parts.at(id - 1); }
  // An entity of the table, or a released one whose reference the host
  // still holds; throws std::out_of_range for any other.
  EntityRecord& Entity(int id);
  const EntityRecord& Entity(int id) const;
  // An entity of the table: one a builder may still link.
  bool HasEntity(int id) const { return id >= FirstEntity() && EntityIndex(id) < entities.size(); }
  int FirstEntity() const { return releasedEntities_ + 1; }
  BuilderRecord& Builder(int id) { return builders.at(id - 1); }
  ItemRecord& Item(int id) { return items.at(id - 1); }
  ParameterRecord& Parameter(int id) { return parameters.at(id - 1); }
  PropertyRecord& Property(int id) { return properties.at(id - 1); }

  // New records; each returns the new id.
  int AddPart(PartRecord::Made made, int parent);
  int AddEntity(EntityRecord record);
  // The first builder of a new host model starts a transfer: what the
  // transfer before the last one made (its entities with their evaluators,
  // its builders' entity lists, the text of its saves) is released, so that
  // repeated transfers cost the same and memory returns to its level, while
  // the last transfer stays whole for comparison with the next. Of what is
  // released the host keeps the references of the geometry it still holds:
  // the latest saved geometry of each part name (a part passed later as
  // unchanged hands it on).
  int AddBuilder();
  int AddItem(ItemRecord record);
  int AddParameter();
  int AddProperty(PropertyRecord record);

  // Forgets everything transfers recorded (parts, geometry, items,
  // parameters, properties, events, saves, message keys) and what the host
  // held of them, as a recording host no transfer has reached yet; the
  // plug-ins, connections, settings and the host model's generation stay.
  void ForgetTransfers();

 private:
  // Where a transfer began: its host model, its first entity and builder.
  struct TransferStart {
    int model = 0;
    int entity = 1;
    int builder = 1;
  };
  std::size_t EntityIndex(int id) const { return static_cast<std::size_t>(id - FirstEntity()); }
  void ReleaseBefore(const TransferStart& start);
  std::set<int> HeldBuilders() const;

  int releasedEntities_ = 0;  // entities with ids up to this were released
  TransferStart current_;
  std::map<int, EntityRecord> held_;  // released entities kept for their references, by id
};

}  // namespace simhost
