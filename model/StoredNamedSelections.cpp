// The plug-in object's reader of the named selections stored in the model it
// opened: each stored item becomes an entry keyed by its item id and the
// instance it belongs to (the model's name, or its component path in an
// assembly), the key the transfer forms for that item.
#include "model/StoredNamedSelections.h"

#include "model/StoredSelectionFormat.h"
#include "model/GuardedCallback.h"
#include "plugin/CQXPlugInObject.h"

namespace ss = stored_selection;

namespace {

// The component ids of a stored item's path, joined by ","; nullopt when
// its length is not a path's.
std::optional<std::u16string> StoredPath(ProModelitem& owner, const ss::ItemValue& item,
                                         std::u16string_view selection) {
  if (item.pathLength < 0 || item.pathLength > ss::kMaxLevels) return std::nullopt;
  std::u16string path;
  for (int level = 0; level < item.pathLength; ++level) {
    ProParameter parameter;
    ProParamvalue value;
    if (ProParameterInit(&owner, ss::PathParameterName(item.itemId, level, item.counter, selection).c_str(),
                         &parameter) != PRO_TK_NO_ERROR ||
        ProParameterValueGet(&parameter, &value) != PRO_TK_NO_ERROR || value.type != PRO_PARAM_INTEGER) {
      break;
    }
    if (level > 0) path += u',';
    path += ss::Decimal(value.intValue);
  }
  return path;
}

}  // namespace

ProError NamedSelectionParameterVisitAction(ProParameter* parameter, ProError, void* plugIn) {
  return GuardCallback([&] { return static_cast<CQXPlugInObject*>(plugIn)->CollectNamedSelectionParameter(parameter); });
}

ProError CQXPlugInObject::CollectNamedSelectionParameter(ProParameter* parameter) {
  const auto stored = ss::ReadStoredParameter(parameter, m_currentModel);
  if (!stored) return PRO_TK_NO_ERROR;
  std::u16string key = ss::Decimal(stored->name.itemId) + u":";
  if (stored->item) {
    const auto path = StoredPath(parameter->owner, *stored->item, stored->name.selectionName);
    if (!path) return PRO_TK_NO_ERROR;
    key += *path;
  } else {
    ProName model{};
    if (ProMdlNameGet(m_currentModel, model) != PRO_TK_NO_ERROR) return PRO_TK_NO_ERROR;
    key += ss::FixedText(model);
  }
  m_namedSelections.emplace(std::move(key), stored->name.selectionName);
  return PRO_TK_NO_ERROR;
}
