/*
 * Ties each list of values in a host input to the CAD model that owns it, and finds edits that
 * collide. ValuesByModel pairs the root's values with the shown model and each host part's values
 * with the model that ModelOfHostPart resolves. That resolution goes through ModelOf: the name is
 * cut at its marker, the bracketed path is parsed into component ids, and the ids are followed
 * down from the shown model. ModelsHolding filters those lists by an edit's name and optional
 * model, and EditsOfOneValue uses it to refuse two edits that land on one model's value. A model
 * that cannot be resolved comes out as an empty name, not as an error.
 */
#include "tools/session/ValueOwners.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "creo/Assemblies.h"
#include "creo/Models.h"
#include "platform/TextConversion.h"

namespace session {
namespace {

// Empty for a null model or a failed name lookup, so an empty name stands for no model everywhere
// below.
std::string NameOf(ProMdl model) {
  ProMdlName name{};
  if (!model || ProMdlMdlnameGet(model, name) != PRO_TK_NO_ERROR) return {};
  return platform::ToUtf8(std::u16string_view(name));
}

// The component ids of a path written as "[5,12]"; none when it is not one.
std::optional<std::vector<int>> ComponentIds(std::u16string_view path) {
  // At least a bracket, one character and a bracket: "[]" and names without brackets are no path.
  if (path.size() < 3 || path.front() != u'[' || path.back() != u']') return std::nullopt;
  const std::string digits = platform::ToUtf8(path.substr(1, path.size() - 2));
  std::vector<int> ids;
  // Each pass parses the piece from start to the next comma or the end: for "5,12", "5" is read,
  // start moves to 2, "12" is read, and the end returns {5,12}.
  for (std::size_t start = 0;;) {
    // find gives npos once no comma is left; min turns it into the end, so the last piece is
    // parsed like the others.
    const std::size_t comma = std::min(digits.find(',', start), digits.size());
    int id = 0;
    const auto [end, error] = std::from_chars(digits.data() + start, digits.data() + comma, id);
    // The whole piece must be one number: an empty piece ("5,,12" or "5,"), a space or an
    // overflowing value refuses the entire path.
    if (error != std::errc() || end != digits.data() + comma) return std::nullopt;
    ids.push_back(id);
    if (comma == digits.size()) return ids;
    start = comma + 1;
  }
}

// The model at the component path under the shown model; null when none.
ProMdl ModelAt(ProMdl root, const std::vector<int>& ids) {
  // Paths deeper than the toolkit's assembly level limit are refused before they reach the path
  // init call.
  if (ids.size() > static_cast<std::size_t>(PRO_MAX_ASSEMBLY_LEVEL)) return nullptr;
  ProAsmcomppath path;
  ProMdl model = nullptr;
  // The root is handed over as a solid; either call failing gives null, which NameOf turns into an
  // empty name.
  if (ProAsmcomppathInit(static_cast<ProSolid>(root), ids.data(), static_cast<int>(ids.size()), &path) !=
          PRO_TK_NO_ERROR ||
      ProAsmcomppathMdlGet(&path, &model) != PRO_TK_NO_ERROR)
    return nullptr;
  return model;
}

// The model whose values a host part carries; null for a container, or a
// path that names no model.
ProMdl ModelOf(const simhost::PartRecord& part) {
  ProMdl shown = nullptr;
  // With no model shown, no part resolves.
  if (ProMdlCurrentGet(&shown) != PRO_TK_NO_ERROR) return nullptr;
  // A part made by CreateChildPart is a container and carries no model's values.
  if (part.made == simhost::PartRecord::Made::CreateChildPart) return nullptr;
  // Parts made by CreatePart, and unnamed parts, carry the shown model's own values.
  if (part.made == simhost::PartRecord::Made::CreatePart || !part.name) return shown;
  const std::optional<std::u16string_view> path = ComponentPathOf(*part.name);
  // A name without the marker is no component, so it also falls back to the shown model.
  if (!path) return shown;
  const std::optional<std::vector<int>> ids = ComponentIds(*path);
  // A marker followed by something that is not a bracketed id list gives null, unlike a missing
  // marker, which gives the shown model.
  return ids ? ModelAt(shown, *ids) : nullptr;
}

}  // namespace

std::string ModelOfHostPart(const simhost::PartRecord& part) { return NameOf(ModelOf(part)); }

// True only when a model resolves, its type query succeeds and the type is part; containers and
// unresolved paths give false.
bool CarriesAPart(const simhost::PartRecord& part) {
  const ProMdl model = ModelOf(part);
  int type = 0;
  return model && ProMdlTypeGet(model, &type) == PRO_TK_NO_ERROR && type == PRO_MDL_PART;
}

std::optional<std::u16string_view> ComponentPathOf(std::u16string_view name) {
  // The first marker ends the path: "[6,2]@#$%=pin[6,2]" gives "[6,2]". A name that starts with
  // the marker gives an empty path, which ComponentIds later refuses.
  const std::size_t end = name.find(u"@#$%=");
  if (end == std::u16string_view::npos) return std::nullopt;
  return name.substr(0, end);
}

std::vector<ModelValues> ValuesByModel(const simhost::Recording& recording, simhost::HostInput& input) {
  std::vector<ModelValues> lists;
  ProMdl shown = nullptr;
  // The root's list always comes first, named by the shown model, or empty when none is shown.
  lists.push_back({ProMdlCurrentGet(&shown) == PRO_TK_NO_ERROR ? NameOf(shown) : std::string(), &input.assembly.values});
  // The lists point into input's value vectors, so they stay usable only while those vectors are
  // neither moved nor destroyed.
  for (auto& [stream, part] : input.parts) {
    // partId counts from 1 into recording.parts; an id out of range gets an empty model name
    // instead of a read past the end.
    const bool known = part.partId >= 1 && part.partId <= static_cast<int>(recording.parts.size());
    lists.push_back({known ? ModelOfHostPart(recording.parts[part.partId - 1]) : std::string(), &part.values});
  }
  return lists;
}

std::vector<std::string> ModelsHolding(const std::vector<ModelValues>& lists, const ValueEdit& edit) {
  const std::u16string name = platform::ToUtf16(edit.name);
  std::vector<std::string> holders;
  for (const ModelValues& list : lists) {
    // An edit that names a model looks only at that model's lists; one that names none looks at
    // every list.
    if (!edit.model.empty() && list.model != edit.model) continue;
    const bool holds = std::any_of(list.values->begin(), list.values->end(),
                                   [&](const simhost::ValueEntry& entry) { return entry.name == name; });
    // Instances of one model each have their own list, so holders are deduplicated: two instances
    // holding the name give a single holder.
    if (holds && std::find(holders.begin(), holders.end(), list.model) == holders.end()) holders.push_back(list.model);
  }
  return holders;
}

std::string EditsOfOneValue(const std::vector<ModelValues>& lists, const std::vector<ValueEdit>& edits) {
  struct Reached {
    std::string model;
    const ValueEdit* edit;
  };
  // One entry for each edit so far that reached exactly one model: that model and a pointer to the
  // edit, valid for this call only.
  std::vector<Reached> reached;
  for (const ValueEdit& edit : edits) {
    const std::vector<std::string> holders = ModelsHolding(lists, edit);
    // An edit that reaches no value, or several models' values, is refused
    // on its own.
    if (holders.size() != 1) continue;
    // A clash needs both the same model and the same value name. For example, an edit that names
    // model A and value x, and one that names only x where A alone holds x, both reach A's x; the
    // first such pair found is reported.
    for (const Reached& earlier : reached)
      if (earlier.model == holders.front() && earlier.edit->name == edit.name)
        return "--edit " + earlier.edit->given + " and --edit " + edit.given + " both change the value " + edit.name +
               " of " + holders.front() + "; give one of them";
    reached.push_back({holders.front(), &edit});
  }
  return {};
}

}  // namespace session
