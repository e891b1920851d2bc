#include "tools/session/SessionRefresh.h"

#include <algorithm>
#include <unordered_set>

#include "host/ClassIds.h"
#include "host/IOrvBSTRColl.h"
#include "platform/BstrHolder.h"
#include "platform/ClassRegistry.h"
#include "platform/TextConversion.h"
#include "sim/host/HostStorage.h"
#include "tools/session/ValueOwners.h"
#include "tools/session/WordList.h"

namespace session {
namespace {

// Sets the value of every entry of that name.
void Edit(std::vector<simhost::ValueEntry>& values, const std::u16string& name, double value) {
  for (simhost::ValueEntry& entry : values)
    if (entry.name == name) entry.value = value;
}

void AddOnce(std::vector<std::string>& names, const std::string& name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

std::string Joined(const std::vector<std::string>& names) {
  if (names.empty()) return "none";
  std::string text;
  for (const std::string& name : names) text.append(text.empty() ? "" : ", ").append(name);
  return text;
}

// Why a value the host holds is not in its input (only editable numbers
// are); empty when the host holds no value of that name (of that model, when
// one is named).
std::string NotHandedBack(const simhost::Recording& recording, int model, const std::u16string& name,
                          const std::string& modelName) {
  for (const simhost::PartRecord& part : recording.parts) {
    if (part.model != model || (!modelName.empty() && ModelOfHostPart(part) != modelName)) continue;
    for (const int id : part.parameters) {
      const simhost::ParameterRecord& parameter = recording.parameters[id - 1];
      if (parameter.name != name) continue;
      return parameter.editable == 0 ? "the host received it as not editable" : "its value is not a number";
    }
  }
  return {};
}

bool CarriesData(const simhost::PartRecord& part) {
  return !part.removed && (part.made == simhost::PartRecord::Made::AttachGeometry ||
                           part.made == simhost::PartRecord::Made::AttachSharedGeometry);
}

// What a selection may name, for every part of the host model that carries
// a part model's data: a component's path (its name's part before "@#$%="),
// or the whole name of a part that is no component (a single part's). Never
// a sub-assembly's path, whether or not the geometry mode gave it a part.
std::vector<std::string> SelectableNames(const simhost::Recording& recording, int model) {
  std::vector<std::string> names;
  for (const simhost::PartRecord& part : recording.parts) {
    if (part.model != model || !part.name || !CarriesData(part) || !CarriesAPart(part)) continue;
    const std::u16string_view path = ComponentPathOf(*part.name).value_or(*part.name);
    if (!path.empty()) names.push_back(platform::ToUtf8(path));
  }
  return names;
}

// Whether a host part's geometry was read in the transfer that made it: it
// has a builder, or shares the geometry of a part that has one.
bool ReadInItsTransfer(const simhost::Recording& recording, const simhost::PartRecord& part) {
  if (!part.sharedWith) return part.builder.has_value();
  const int shared = *part.sharedWith;
  return shared >= 1 && shared <= static_cast<int>(recording.parts.size()) &&
         recording.parts[static_cast<std::size_t>(shared - 1)].builder.has_value();
}

// The first few paths that begin with the start, joined; empty when none do.
std::string PathsBeginningWith(const std::vector<std::string>& paths, const std::string& start) {
  constexpr std::size_t kShown = 8;
  std::vector<std::string> shown;
  for (const std::string& path : paths) {
    if (!path.starts_with(start)) continue;
    if (shown.size() == kShown) {
      shown.push_back("...");
      break;
    }
    shown.push_back(path);
  }
  return shown.empty() ? std::string() : Joined(shown);
}

// A one-line error for a selected path that names no part of the host
// model: no component, or a sub-assembly, whose parts are selected each by
// its own path.
std::string SelectionProblem(const simhost::Recording& recording, int model, const std::vector<std::string>& selected) {
  const std::vector<std::string> paths = SelectableNames(recording, model);
  for (const std::string& path : selected) {
    if (std::find(paths.begin(), paths.end(), path) != paths.end()) continue;
    // "[6]" holds the components "[6,...]".
    const std::string inside = path.ends_with("]") ? path.substr(0, path.size() - 1) + "," : std::string();
    if (const std::string parts = inside.empty() ? "" : PathsBeginningWith(paths, inside); !parts.empty())
      return "--selective: " + path + " is a sub-assembly; select its parts by their own paths (" + parts + ")";
    if (paths.empty()) return "--selective: the first transfer made no part to select, not " + path;
    return "--selective: the first transfer made no part at the component path " + path + " (it made " +
           PathsBeginningWith(paths, "") + ")";
  }
  return {};
}

// Applies the edit to the values of the one model that holds a value of its
// name (the model named, when it names one); a one-line error when none or
// several do.
std::string ApplyEdit(const simhost::Recording& recording, int model, const ValueEdit& edit,
                      const std::vector<ModelValues>& lists) {
  const std::u16string name = platform::ToUtf16(edit.name);
  const std::vector<std::string> holders = ModelsHolding(lists, edit);
  std::vector<std::string> models;
  for (const ModelValues& list : lists)
    if (!list.model.empty() && !list.values->empty()) AddOnce(models, list.model);
  if (holders.size() > 1) {
    return "--edit: several models hold a value named \"" + edit.name + "\": " + WordList(holders) +
           "; name the one meant as MODEL:NAME (--edit " + holders.front() + ":" + edit.name + "=VALUE)";
  }
  if (holders.empty()) {
    const std::string shown = (edit.model.empty() ? "" : edit.model + ":") + edit.name;
    if (!edit.model.empty() && std::find(models.begin(), models.end(), edit.model) == models.end())
      return "--edit: the host holds no values of a model named \"" + edit.model + "\" (it holds " +
             (models.empty() ? std::string("none") : "values of " + WordList(models)) + ")";
    const std::string why = NotHandedBack(recording, model, name, edit.model);
    if (!why.empty()) return "--edit: \"" + shown + "\" can't be changed: " + why;
    return "--edit: the host holds no value named \"" + shown + "\"";
  }
  for (const ModelValues& list : lists)
    if (list.model == holders.front()) Edit(*list.values, name, edit.value);
  return {};
}

}  // namespace

std::string RefreshInput(const simhost::Recording& recording, const SessionOptions& options, simhost::HostInput& input) {
  if (recording.saves.empty()) return "the first transfer saved no host model to refresh";
  const int model = recording.saves.back().model;
  if (std::string problem = SelectionProblem(recording, model, options.selectedParts); !problem.empty())
    return problem;
  input = simhost::InputFrom(recording, model);
  const std::vector<ModelValues> lists = ValuesByModel(recording, input);
  if (std::string problem = EditsOfOneValue(lists, options.edits); !problem.empty()) return problem;
  for (const ValueEdit& edit : options.edits)
    if (std::string problem = ApplyEdit(recording, model, edit, lists); !problem.empty()) return problem;
  return {};
}

HRESULT RunRefresh(IPmPlugIn& plugIn, BSTR document, const simhost::HostInput& input,
                   const std::vector<std::string>& selectedParts) {
  ComPtr<IStorage> storage = simhost::MakeHostStorage(simhost::InputStreams(input, simhost::ByteOrder::Little));
  if (!storage) return E_OUTOFMEMORY;
  if (selectedParts.empty()) return plugIn.GetAssembly(document, storage.Get());
  ComPtr<IOrvBSTRColl> names;
  const HRESULT made = OrvAtlCoCreateInstance(CLSID_OrvBSTRColl, nullptr, CLSCTX_INPROC_SERVER, names);
  if (FAILED(made) || !names) return FAILED(made) ? made : E_FAIL;
  for (const std::string& part : selectedParts) {
    const HRESULT added = names->Add(BstrHolder(platform::ToUtf16(part)));
    if (FAILED(added)) return added;
  }
  return plugIn.SelectiveUpdate(document, names.Get(), storage.Get());
}

RefreshSummary SummarizeRefresh(const simhost::Recording& recording, int model) {
  // A selective update gives a part left out two host parts without
  // geometry, and in geometry mode 3 a sub-assembly left out one more beside
  // the part it is read into: each name is listed once, as read again when
  // any of its parts was. A part without geometry under a name the host held
  // no part of before (a sub-assembly's, a placeholder's) reuses nothing.
  std::unordered_set<std::string> held;
  std::unordered_set<std::string> read;
  std::vector<std::string> kept;
  RefreshSummary summary;
  for (const simhost::PartRecord& part : recording.parts) {
    if (part.model > model || !CarriesData(part)) continue;
    std::string name = platform::ToUtf8(part.name.value_or(u""));
    if (part.model < model) {
      held.insert(std::move(name));
    } else if (!ReadInItsTransfer(recording, part)) {
      kept.push_back(std::move(name));
    } else if (read.insert(name).second) {
      summary.readAgain.push_back(std::move(name));
    }
  }
  std::unordered_set<std::string> listed;
  for (std::string& name : kept) {
    if (held.count(name) && !read.count(name) && listed.insert(name).second)
      summary.reused.push_back(std::move(name));
  }
  return summary;
}

std::string FormatRefreshSummary(const RefreshSummary& summary) {
  return "read again: " + Joined(summary.readAgain) + "; reused: " + Joined(summary.reused);
}

}  // namespace session
