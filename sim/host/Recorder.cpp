/*
 * Answers a test's questions by reading the shared Recording. Parts are found by scanning the
 * parts table, and a part's parameters, items, named selections and properties come from turning
 * the ids it lists into pointers into their tables. Construction registers the host classes bound
 * to the recording; destruction unregisters them and drops the plug-ins. The session side finds
 * the connected plug-in, and it fires events from the newest live selection manager.
 */
#include "sim/host/Recorder.h"

#include "host/INSManagerEvents.h"
#include "sim/host/HostClasses.h"
#include "sim/host/HostModelJson.h"
#include "sim/host/RecordingSelectionManager.h"

namespace simhost {
namespace {

// Turns ids into pointers into a table indexed by id - 1; an id of 0, or one past the table's end,
// throws std::out_of_range from at. The pointers are valid only until that table grows or is
// cleared.
template <class T>
std::vector<const T*> Resolve(const std::vector<T>& table, const std::vector<int>& ids) {
  std::vector<const T*> records;
  for (int id : ids) records.push_back(&table.at(id - 1));
  return records;
}

}  // namespace

Recorder::Recorder() : recording_(std::make_shared<Recording>()) { RegisterHostClasses(recording_); }

Recorder::~Recorder() {
  UnregisterHostClasses();
  // The host lets go of the plug-ins it holds, as it would at its end.
  recording_->plugIns.clear();
}

const PartRecord* Recorder::FindPart(std::u16string_view name) const {
  // Walks from the end so the latest record of that name wins: with parts 2 and 7 both named
  // u"BLOCK", part 7 is returned. Parts without a name are skipped.
  for (auto part = recording_->parts.rbegin(); part != recording_->parts.rend(); ++part)
    if (part->name && *part->name == name) return &*part;
  return nullptr;
}

std::vector<const PartRecord*> Recorder::TopParts() const {
  std::vector<const PartRecord*> parts;
  for (const PartRecord& part : recording_->parts)
    if (part.model == recording_->model && part.parent == 0) parts.push_back(&part);
  return parts;
}

std::vector<const ParameterRecord*> Recorder::Parameters(const PartRecord& part) const {
  return Resolve(recording_->parameters, part.parameters);
}

const ParameterRecord* Recorder::FindParameter(const PartRecord& part, std::u16string_view name) const {
  for (const ParameterRecord* parameter : Parameters(part))
    if (parameter->name && *parameter->name == name) return parameter;
  return nullptr;
}

std::vector<const ItemRecord*> Recorder::Items(const PartRecord& part) const {
  return Resolve(recording_->items, part.items);
}

std::vector<const ItemRecord*> Recorder::NamedSelections(const PartRecord& part) const {
  return Resolve(recording_->items, part.namedSelections);
}

std::vector<const PropertyRecord*> Recorder::Properties(const PartRecord& part) const {
  return Resolve(recording_->properties, part.properties);
}

std::vector<int> Recorder::Bodies(const PartRecord& part) const {
  return BodiesOf(*recording_, GeometryBuilderOf(*recording_, part.id));
}

BodyTopology Recorder::Topology(int body) const { return TopologyOf(*recording_, body); }

std::string Recorder::Key(int entity) const {
  // Entity throws std::out_of_range for an id that is neither in the table nor held after release.
  const auto& reference = Entity(entity).reference;
  return reference ? ReferenceText(*reference) : std::string();
}

std::vector<std::u16string> Recorder::Texts(EventRecord::Type type) const {
  std::vector<std::u16string> texts;
  for (const EventRecord& event : recording_->events)
    if (event.type == type) texts.push_back(event.text);
  return texts;
}

std::string Recorder::Json() const { return HostModelJson(*recording_, recording_->model); }

void Recorder::AddPlugInEntry(std::u16string name, ULONG processId) {
  // A test's entry carries no plug-in pointer and connection 0, so PlugIn never returns it, even
  // when its name matches.
  recording_->plugIns.push_back(Recording::PlugInEntry{std::move(name), nullptr, processId, 0});
}

ComPtr<IPmPlugIn> Recorder::PlugIn(std::u16string_view prefix) const {
  for (const Recording::PlugInEntry& entry : recording_->plugIns)
    if (entry.plugIn && std::u16string_view(entry.name).starts_with(prefix)) return entry.plugIn;
  return nullptr;
}

RecordingSelectionManager* Recorder::Manager() const {
  // Managers register themselves in order, so the last one is the newest still alive.
  return recording_->managers.empty() ? nullptr : recording_->managers.back();
}

HRESULT Recorder::FireManagerEvent(DISPID id, const std::vector<VariantHolder>& args) {
  RecordingSelectionManager* manager = Manager();
  if (!manager) return E_UNEXPECTED;
  // Keep the manager alive while its sinks run: a handler may release it.
  ComPtr<NamedSelectionManager> keep(manager);
  return manager->Fire(id, args);
}

HRESULT Recorder::CheckSelection(LONG& count) {
  // The count travels as a VT_BYREF | VT_I4 variant pointing at the caller's LONG, so a handler
  // that writes through it changes count directly.
  VariantHolder byReference;
  byReference.vt = VT_BYREF | VT_I4;
  byReference.plVal = &count;
  return FireManagerEvent(_INSManagerEvents::DispidOnCheckSelection, {byReference});
}

}  // namespace simhost
