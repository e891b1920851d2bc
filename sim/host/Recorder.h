// The recording host for tests and tools: while a Recorder lives, the host's
// classes are registered and every host object reports to it. It gives
// access to everything received (Data) with helpers to find and read it, the
// failure plan (Faults), and the host's side of a session: the connected
// plug-in and the named-selection manager's events. One Recorder at a time.
//
//   simhost::Recorder host;
//   host.Faults().FailOnce("HostModel::SaveToFile", 1);
//   ... run the module ...
//   const simhost::PartRecord* part = host.FindPart(u"BLOCK");
//   EXPECT_EQ(host.Topology(host.Bodies(*part)[0]).faces.size(), 6u);
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/IPmPlugIn.h"
#include "platform/ComPtr.h"
#include "platform/VariantHolder.h"
#include "sim/host/BodyTopology.h"
#include "sim/host/Recording.h"

namespace simhost {

class RecordingSelectionManager;

class Recorder {
 public:
  Recorder();
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  Recording& Data() { return *recording_; }
  const Recording& Data() const { return *recording_; }
  FaultPlan& Faults() { return recording_->faults; }

  // Parts: the latest part of that name (any model generation), or null.
  const PartRecord* FindPart(std::u16string_view name) const;
  // The top-level parts of the current host model.
  std::vector<const PartRecord*> TopParts() const;
  const PartRecord& Part(int id) const { return recording_->parts.at(id - 1); }
  std::vector<const ParameterRecord*> Parameters(const PartRecord& part) const;
  const ParameterRecord* FindParameter(const PartRecord& part, std::u16string_view name) const;
  std::vector<const ItemRecord*> Items(const PartRecord& part) const;
  std::vector<const ItemRecord*> NamedSelections(const PartRecord& part) const;
  std::vector<const PropertyRecord*> Properties(const PartRecord& part) const;

  // Geometry: the bodies a part carries (also through shared geometry), the
  // topology of a body, an entity, and an entity's reference key as text
  // (empty when it has none).
  std::vector<int> Bodies(const PartRecord& part) const;
  BodyTopology Topology(int body) const;
  const EntityRecord& Entity(int id) const { return recording_->Entity(id); }
  std::string Key(int entity) const;

  // Events in order, and the texts of the events of one type.
  const std::vector<EventRecord>& Events() const { return recording_->events; }
  std::vector<std::u16string> Texts(EventRecord::Type type) const;

  // The current host model as HostModel::SaveToFile writes it.
  std::string Json() const;

  // The host's answers and side of the session.
  void SetVolumeNeeded(bool needed) { recording_->volumeNeeded = needed; }
  // HostModel::SaveToFile first asks every face, edge and curve evaluator at
  // fixed parameters and writes the answers next to the entity.
  void SetProbeOnSave(bool probe) { recording_->probeOnSave = probe; }
  // HostModel::SaveToFile asked to save to `path` (the POSIX form of the
  // path it is given) writes to the target judged for it.
  void SetOutput(std::string path, std::shared_ptr<const OutputTarget> target) {
    recording_->outputPath = std::move(path);
    recording_->output = std::move(target);
  }
  // An entry in the plug-in registry that no connection made.
  void AddPlugInEntry(std::u16string name, ULONG processId = 0);
  // The first connected plug-in whose name begins with prefix, or null.
  ComPtr<IPmPlugIn> PlugIn(std::u16string_view prefix = u"ProEngineer") const;
  // The named-selection manager made last that is still alive, or null.
  RecordingSelectionManager* Manager() const;
  // Fires an event of _INSManagerEvents from that manager (E_UNEXPECTED
  // without one).
  HRESULT FireManagerEvent(DISPID id, const std::vector<VariantHolder>& args = {});
  // Fires the selection check with the count by reference; the handler's
  // answer is in count afterwards.
  HRESULT CheckSelection(LONG& count);

 private:
  std::shared_ptr<Recording> recording_;
};

}  // namespace simhost
