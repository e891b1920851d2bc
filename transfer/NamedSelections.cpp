// The named selections of one part: the names of each sent face, edge and
// curve (its stored selections and its own name), gathered by host entity id
// while the part's geometry is sent, and written to the host part when the
// part is done.
#include "host/HostItem.h"
#include "plugin/CQXPlugInObject.h"
#include "plugin/KeyFilter.h"
#include "transfer/IdStrings.h"
#include "transfer/NamedSelectionNames.h"
#include "transfer/PartDataCollector.h"

namespace {

constexpr LONG kNamedSelectionKind = 0;

// A name passes a filter that is set: an empty one passes everything, any
// other names that begin with an included key and with no excluded one.
bool Passes(const KeyFilter& filter, std::u16string_view name) {
  return filter.IsEmpty() || filter.Accepts(name, KeyFilter::kMatchStart, true, false);
}

}  // namespace

bool PartDataCollector::AssignNamedSelections(std::uint32_t hostId, std::int32_t itemId, std::int32_t itemType) {
  if (itemNameSelections != 1 && layerSelections != 1) return false;
  bool added = false;
  const auto add = [&](std::u16string name) {
    namedSelections.emplace(hostId, BstrHolder(name));
    added = true;
  };

  if (layerSelections == 1 && layerFilter && plugIn) {
    const std::u16string key = IdToString(itemId) + u":" + instanceName.ToU16String();
    const auto [first, last] = plugIn->GetNamedSelections()->equal_range(key);
    for (auto it = first; it != last; ++it)
      if (Passes(*layerFilter, it->second)) add(PrefixedSelectionName(it->second));
  }

  ProModelitem item;
  ProName name{};
  if (ProModelitemInit(model, itemId, itemType, &item) != PRO_TK_NO_ERROR ||
      ProModelitemNameGet(&item, name) != PRO_TK_NO_ERROR) {
    return added;
  }
  const std::u16string_view itemName(name);
  if (itemNameSelections == 1 && itemNameFilter && Passes(*itemNameFilter, itemName)) add(std::u16string(itemName));
  if (layerSelections == 1 && layerFilter && Passes(*layerFilter, itemName)) add(PrefixedSelectionName(itemName));
  return added;
}

HRESULT PartDataCollector::WriteNamedSelections(HostPart* part) {
  if (part) {
    for (const auto& [hostId, name] : namedSelections) {
      ComPtr<HostItem> selection;
      part->AddNamedSelection(kNamedSelectionKind, name, static_cast<LONG>(hostId), selection.Put());
    }
  }
  namedSelections.clear();
  return S_OK;
}
