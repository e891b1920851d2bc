#include "sim/host/HostInput.h"

#include <charconv>
#include <cstdint>
#include <map>
#include <set>
#include <string_view>

#include "platform/TextConversion.h"
#include "sim/host/BodyTopology.h"
#include "sim/host/HostModelJson.h"

namespace simhost {
namespace {

// The numbers the user may change in the host: a value the module sent as
// not editable (a driven or locked parameter, a relation-driven dimension, a
// feature's parameter) is shown, never handed back to be written.
std::vector<ValueEntry> ValuesOf(const Recording& recording, const PartRecord& part) {
  std::vector<ValueEntry> values;
  for (int id : part.parameters) {
    const ParameterRecord& parameter = recording.parameters[id - 1];
    if (!parameter.name || !parameter.value || parameter.editable == 0) continue;
    const Value& value = *parameter.value;
    if (value.type != Value::Type::Real && value.type != Value::Type::Integer) continue;
    values.push_back({parameter.valueKind.value_or(0), *parameter.name,
                      value.type == Value::Type::Real ? value.real : static_cast<double>(value.integer)});
  }
  return values;
}

// The key a stored reference ("Ref:" and the number the host handed in for
// it) stands for; the text itself when the host held no such number.
std::string StoredKey(std::string text, const PartStream* held) {
  constexpr std::string_view kStored = "Ref:";
  if (!held || text.compare(0, kStored.size(), kStored) != 0) return text;
  std::int32_t number = 0;
  const char* digits = text.data() + kStored.size();
  const auto [end, error] = std::from_chars(digits, text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) return text;
  for (const ReferenceEntry& reference : held->references)
    if (reference.number == number) return reference.key;
  return text;
}

// Every entity of the part's geometry that carries a reference key, with its
// host id as the stored number.
std::vector<ReferenceEntry> ReferencesOf(const Recording& recording, const PartRecord& part, const PartStream* held) {
  std::vector<ReferenceEntry> references;
  const int builder = GeometryBuilderOf(recording, part.id);
  if (!builder) return references;
  for (int id : recording.builders[builder - 1].entities) {
    const EntityRecord& entity = recording.Entity(id);
    if (entity.reference) references.push_back({id, 0, StoredKey(ReferenceText(*entity.reference), held)});
  }
  return references;
}

// `held` is what the host held under the part's name before (or null).
PartStream PartStreamOf(const Recording& recording, const PartRecord& part, const PartStream* held) {
  PartStream stream;
  stream.partId = part.id;
  stream.values = ValuesOf(recording, part);
  stream.fingerprint = part.fingerprint;
  stream.references = ReferencesOf(recording, part, held);
  if (part.transform) {
    std::array<double, 16> elements{};
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) elements[4 * i + j] = part.transform->At(i, j).value_or(i == j ? 1.0 : 0.0);
    stream.transform = elements;
  }
  return stream;
}

bool CarriesGeometry(const PartRecord& part) {
  return part.made == PartRecord::Made::AttachGeometry || part.made == PartRecord::Made::AttachSharedGeometry;
}

// A part made without geometry (passed as unchanged, or left out of a
// selective update) keeps what the host held under its name: the geometry
// and its references, and whatever the part did not receive again.
bool KeepsHeldGeometry(const PartRecord& part) {
  return part.made == PartRecord::Made::AttachGeometry && !part.builder;
}

void KeepHeld(PartStream& stream, const PartStream& held) {
  stream.references = held.references;
  if (stream.values.empty()) stream.values = held.values;
  if (!stream.fingerprint) stream.fingerprint = held.fingerprint;
  if (!stream.transform) stream.transform = held.transform;
}

using HeldParts = std::map<std::u16string, PartStream>;

// One generation's input, given what the host held before it.
HostInput GenerationInput(const Recording& recording, int model, const HeldParts& held) {
  HostInput input;
  bool rootSeen = false;
  std::set<std::u16string> named;
  for (const PartRecord& part : recording.parts) {
    if (part.model != model || part.removed) continue;
    if (!rootSeen && part.parent == 0 && !CarriesGeometry(part)) {
      rootSeen = true;
      input.assembly.values = ValuesOf(recording, part);
    }
    if (!CarriesGeometry(part) || !part.name || !named.insert(*part.name).second) continue;
    const std::u16string stream = u"Part" + platform::ToUtf16(std::to_string(part.id));
    input.names.entries.emplace_back(*part.name, stream);
    const auto found = held.find(*part.name);
    const PartStream* before = found == held.end() ? nullptr : &found->second;
    input.parts.emplace_back(stream, PartStreamOf(recording, part, before));
    if (KeepsHeldGeometry(part) && before) KeepHeld(input.parts.back().second, *before);
  }
  return input;
}

}  // namespace

HostInput InputFrom(const Recording& recording, int model) {
  // What the host holds builds up over the transfers it saved before.
  std::set<int> saved;
  for (const SaveRecord& save : recording.saves)
    if (save.model < model) saved.insert(save.model);
  HeldParts held;
  for (int generation : saved) {
    HostInput input = GenerationInput(recording, generation, held);
    HeldParts next;
    for (std::size_t i = 0; i < input.parts.size(); ++i)
      next.emplace(std::move(input.names.entries[i].first), std::move(input.parts[i].second));
    held = std::move(next);
  }
  return GenerationInput(recording, model, held);
}

std::vector<NamedStream> InputStreams(const HostInput& input, ByteOrder order) {
  std::vector<NamedStream> streams;
  streams.emplace_back(u"StreamNames", WriteStreamNames(input.names, order));
  streams.emplace_back(u"Assembly", WriteAssemblyStream(input.assembly, order));
  for (const auto& [name, part] : input.parts) streams.emplace_back(name, WritePartStream(part, order));
  return streams;
}

}  // namespace simhost
