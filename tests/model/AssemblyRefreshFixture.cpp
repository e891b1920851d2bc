/*
 * Helpers for refresh tests: a first transfer is saved, StoredInput rebuilds the host's input
 * streams from that save, optionally edited, and Refresh hands them to GetAssembly for a second
 * transfer of the same model. NestedTree records the component keys and p4's path that the edits
 * and checks name parts by. ReadParts and ReusedParts split the saved parts by whether a geometry
 * builder was attached.
 */
#include "AssemblyRefreshFixture.h"

#include <algorithm>

#include "plugin/MessageKeys.h"
#include "sim/creo/FeatureSolid.h"

simhost::SettingsValues AssemblyRefreshTest::RefreshSettings(bool transferParameters, bool smart) {
  simhost::SettingsValues settings = Settings(0, transferParameters);
  settings.smartUpdate = smart ? 1 : 0;
  // The parameter level is set only when parameters are transferred.
  if (transferParameters) settings.parameterLevel = 1;
  return settings;
}

simhost::SettingsValues AssemblyRefreshTest::Smart(bool transferParameters) {
  return RefreshSettings(transferParameters, true);
}

ComPtr<IStorage> AssemblyRefreshTest::StoredInput(const std::function<void(simhost::HostInput&)>& edit,
                                                  simhost::ByteOrder order) {
  EXPECT_FALSE(host.Data().saves.empty());
  // With no save there is nothing to hand back; the expectation above already failed the test.
  if (host.Data().saves.empty()) return nullptr;
  simhost::HostInput input = simhost::InputFrom(host.Data(), host.Data().saves.back().model);
  // The edit runs on the decoded input before it is written back out as streams.
  if (edit) edit(input);
  return simhost::MakeHostStorage(simhost::InputStreams(input, order));
}

simhost::PartStream* StoredStreamOf(simhost::HostInput& input, std::u16string_view partName) {
  for (const auto& [name, stream] : input.names.entries) {
    // Maps the part's name to its stream name through the name table, then finds that stream among
    // the parts. A name whose stream is missing also fails.
    if (name != partName) continue;
    for (auto& [streamName, part] : input.parts)
      if (streamName == stream) return &part;
  }
  ADD_FAILURE() << "no stream for " << platform::ToUtf8(partName);
  return nullptr;
}

HRESULT AssemblyRefreshTest::Refresh(IStorage* input) {
  // Events restart so checks see only this refresh's events.
  ClearEvents();
  return plugIn->GetAssembly(nullptr, input);
}

std::vector<std::u16string> AssemblyRefreshTest::ReadParts() const {
  using Made = simhost::PartRecord::Made;
  std::vector<std::u16string> names;
  for (const simhost::PartRecord* part : SavedParts())
    if ((part->made == Made::AttachGeometry && part->builder) || part->made == Made::AttachSharedGeometry)
      names.push_back(part->name.value_or(u"(no name)"));
  return names;
}

std::vector<std::u16string> AssemblyRefreshTest::ReusedParts() const {
  std::vector<std::u16string> names;
  for (const simhost::PartRecord* part : SavedParts())
    if (part->made == simhost::PartRecord::Made::AttachGeometry && !part->builder)
      names.push_back(part->name.value_or(u"(no name)"));
  return names;
}

int AssemblyRefreshTest::SmartWarnings() const {
  const std::string smart = "warning " + platform::ToUtf8(Text(keys::kPartSmart));
  const std::vector<std::string> warnings = Events(simhost::EventRecord::Type::Warning);
  // Counts exact matches only, so the warning must carry no suffix after the key's text.
  return static_cast<int>(std::count(warnings.begin(), warnings.end(), smart));
}

sim::Model& AssemblyRefreshTest::NestedTree() {
  DimensionedBox(u"p1", 10);
  DimensionedBox(u"p2", 20);
  DimensionedBox(u"p3", 30);
  DimensionedBox(u"p4", 40);
  sim::Model& inner = sim::ModelBuilder::Assembly(u"inner").Component(u"p4", PRO_MDL_PART).Build();
  sim::Model& sub = sim::ModelBuilder::Assembly(u"sub")
                        .Component(u"p2", PRO_MDL_PART)
                        .Component(u"inner", PRO_MDL_ASSEMBLY, sim::Placement::Translation(0, 50, 0))
                        .Build();
  sim::Model& top = sim::ModelBuilder::Assembly(u"top")
                        .Component(u"p1", PRO_MDL_PART)
                        .Component(u"sub", PRO_MDL_ASSEMBLY, sim::Placement::Translation(0, 100, 0))
                        .Component(u"p3", PRO_MDL_PART, sim::Placement::Translation(0, 200, 0))
                        .Build();
  // Keys are built from full id paths: p2 through sub, and p4 through sub and inner.
  const int subId = top.FindFeature(u"sub")->id, innerId = sub.FindFeature(u"inner")->id;
  keys_ = {{u"p1", Key(u"p1", {top.FindFeature(u"p1")->id})},
           {u"p2", Key(u"p2", {subId, sub.FindFeature(u"p2")->id})},
           {u"p3", Key(u"p3", {top.FindFeature(u"p3")->id})},
           {u"p4", Key(u"p4", {subId, innerId, inner.FindFeature(u"p4")->id})}};
  p4Path_ = ComponentPathPart(MakeComponentEntry(u"p4", {subId, innerId, inner.FindFeature(u"p4")->id}));
  return top;
}
std::u16string AssemblyRefreshTest::KeyOf(std::u16string_view model) const {
  for (const auto& [name, key] : keys_)
    if (name == model) return key;
  // Returns an empty key for a model not in the nested tree.
  return {};
}

void SetStoredValue(simhost::HostInput& input, std::u16string_view partName, std::u16string name, double value) {
  simhost::PartStream* stream = StoredStreamOf(input, partName);
  if (!stream) return;
  for (simhost::ValueEntry& entry : stream->values) {
    if (entry.name != name) continue;
    entry.value = value;
    // Only the first entry of that name is changed.
    return;
  }
  // With no entry of that name, a new one is appended with 0 as its first field.
  stream->values.push_back({0, std::move(name), value});
}

sim::Model& DimensionedBox(std::u16string name, double length) {
  // The length comes from dimension d0, so editing d0 changes the block; the other sides are 6 and
  // 4.
  return sim::ModelBuilder::Part(std::move(name))
      .Feature(u"BLOCK", sim::kFeatureProtrusion, sim::FeatureBox({{0, 0, 0}, "d0", 6, 4, false}))
      .Dimension(u"d0", length)
      .Build();
}
