#include "tools/session/SessionRefresh.h"

#include "host/ClassIds.h"
#include "host/IOrvBSTRColl.h"
#include "platform/BstrHolder.h"
#include "platform/ClassRegistry.h"
#include "platform/TextConversion.h"
#include "sim/host/HostStorage.h"

namespace session {
namespace {

// Sets the value of every entry of that name; whether there was one.
bool Edit(std::vector<simhost::ValueEntry>& values, const std::u16string& name, double value) {
  bool found = false;
  for (simhost::ValueEntry& entry : values) {
    if (entry.name != name) continue;
    entry.value = value;
    found = true;
  }
  return found;
}

std::string Joined(const std::vector<std::string>& names) {
  if (names.empty()) return "none";
  std::string text;
  for (const std::string& name : names) text.append(text.empty() ? "" : ", ").append(name);
  return text;
}

}  // namespace

std::string RefreshInput(const simhost::Recording& recording, const std::vector<ValueEdit>& edits,
                         simhost::HostInput& input) {
  if (recording.saves.empty()) return "the first transfer saved no host model to refresh";
  input = simhost::InputFrom(recording, recording.saves.back().model);
  for (const ValueEdit& edit : edits) {
    const std::u16string name = platform::ToUtf16(edit.name);
    bool found = Edit(input.assembly.values, name, edit.value);
    for (auto& [stream, part] : input.parts) found = Edit(part.values, name, edit.value) || found;
    if (!found) return "--edit: the host holds no value named \"" + edit.name + "\"";
  }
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
  RefreshSummary summary;
  for (const simhost::PartRecord& part : recording.parts) {
    if (part.model != model || part.removed || part.made != simhost::PartRecord::Made::AttachGeometry) continue;
    const std::string name = platform::ToUtf8(part.name.value_or(u""));
    (part.builder ? summary.readAgain : summary.reused).push_back(name);
  }
  return summary;
}

std::string FormatRefreshSummary(const RefreshSummary& summary) {
  return "read again: " + Joined(summary.readAgain) + "; reused: " + Joined(summary.reused);
}

}  // namespace session
