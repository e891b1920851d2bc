// The named-selection link's stored items: each selected item becomes a
// "KVNS" parameter of the link's model (and, in an assembly, one "KVAC"
// parameter per level of its component path), and the editing handlers
// write, move and erase whole items, so that a refusal of the CAD program
// never leaves half an item behind.
#include <algorithm>

#include "model/CPENSHelper2.h"
#include "model/LinkVisitActions.h"
#include "plugin/MessageKeys.h"

namespace ss = stored_selection;

namespace {

// How many items of one id and name an assembly keeps apart.
constexpr std::int32_t kMaxCounter = 100000;

bool CreateParameter(ProModelitem& owner, const std::u16string& name, const ProParamvalue& value) {
  ProParameter created;
  return ProParameterCreate(&owner, name.c_str(), &value, &created) == PRO_TK_NO_ERROR;
}

bool DeleteParameter(ProModelitem& owner, const std::u16string& name) {
  ProParameter parameter;
  return ProParameterInit(&owner, name.c_str(), &parameter) == PRO_TK_NO_ERROR &&
         ProParameterDelete(&parameter) == PRO_TK_NO_ERROR;
}

bool Exists(ProModelitem& owner, const std::u16string& name) {
  ProParameter parameter;
  return ProParameterInit(&owner, name.c_str(), &parameter) == PRO_TK_NO_ERROR;
}

ProParamvalue IntegerValue(int number) {
  ProParamvalue value;
  value.type = PRO_PARAM_INTEGER;
  value.intValue = number;
  return value;
}

// A text value; false when the text does not fit.
bool StringValue(std::u16string_view text, ProParamvalue& value) {
  value = ProParamvalue{};
  value.type = PRO_PARAM_STRING;
  if (text.size() >= static_cast<std::size_t>(PRO_LINE_SIZE)) return false;
  std::copy(text.begin(), text.end(), value.stringValue);
  value.stringValue[text.size()] = u'\0';
  return true;
}

std::u16string LevelName(const ss::ItemValue& item, std::size_t level, std::u16string_view name) {
  return ss::PathParameterName(item.itemId, static_cast<int>(level), item.counter, name);
}

// Creates the levels of an item's path under the name: all, or, when the CAD
// program refuses one, none.
bool WritePath(ProModelitem& owner, const ss::ItemValue& item, std::u16string_view name,
               const std::vector<int>& levels) {
  for (std::size_t level = 0; level < levels.size(); ++level) {
    if (CreateParameter(owner, LevelName(item, level, name), IntegerValue(levels[level]))) continue;
    for (std::size_t made = 0; made < level; ++made) DeleteParameter(owner, LevelName(item, made, name));
    return false;
  }
  return true;
}

// Deletes the levels of an item's path (their ids given): all, or, when the
// CAD program refuses one, none.
bool ErasePath(ProModelitem& owner, const ss::ItemValue& item, std::u16string_view name,
               const std::vector<int>& levels) {
  for (std::size_t level = 0; level < levels.size(); ++level) {
    if (DeleteParameter(owner, LevelName(item, level, name))) continue;
    for (std::size_t gone = 0; gone < level; ++gone)
      CreateParameter(owner, LevelName(item, gone, name), IntegerValue(levels[gone]));
    return false;
  }
  return true;
}

// The levels of a component path that are stored: those within its length
// whose id is not negative.
std::vector<int> StoredLevels(const ProAsmcomppath& path) {
  std::vector<int> ids;
  for (int level = 0; level < std::min(path.tableNum, ss::kMaxLevels) && path.compIdTable[level] >= 0; ++level)
    ids.push_back(path.compIdTable[level]);
  return ids;
}

}  // namespace

int CPENSHelper2::StoreSelectionItem(ProSelection selection, std::u16string_view name) {
  ProModelitem owner;
  ProModelitem item;
  if (ProMdlToModelitem(m_model, &owner) != PRO_TK_NO_ERROR ||
      ProSelectionModelitemGet(selection, &item) != PRO_TK_NO_ERROR) {
    return 1;
  }
  const char16_t letter = ss::LetterOf(item.type);
  // Only edges, surfaces, quilts and datum points, and only of the link's model.
  if (!letter || !IsOfCurrentModel(selection)) return 1;

  StoredItem stored;
  stored.value = std::u16string(1, letter) + ss::Decimal(item.id);
  ProAsmcomppath path;
  ProMdl component = nullptr;
  ProName componentName{};
  // The assembly form needs the component the item belongs to; without it
  // the item is stored in the part form, name and value alike.
  if (ss::IsAssemblyModel(m_model) && ProSelectionAsmcomppathGet(selection, &path) == PRO_TK_NO_ERROR &&
      path.tableNum >= 0 && path.tableNum <= ss::kMaxLevels &&
      ProAsmcomppathMdlGet(&path, &component) == PRO_TK_NO_ERROR &&
      ProMdlNameGet(component, componentName) == PRO_TK_NO_ERROR) {
    stored.path = StoredLevels(path);
    std::int32_t counter = 0;
    for (; Exists(owner, ss::ItemParameterName(item.id, counter, name)); ++counter) {
      const auto storedPath = StoredPath(item.id, counter, name);
      // An item whose path cannot be read may be this one: nothing is stored.
      if (counter == kMaxCounter || !storedPath) {
        m_refused = true;
        return 1;
      }
      // The same item through the same path is stored already.
      if (*storedPath == stored.path) return 1;
    }
    stored.value += u":" + std::u16string(ss::FixedText(componentName)) + u":" + ss::Decimal(path.tableNum) + u":" +
                    ss::Decimal(counter);
  } else if (Exists(owner, ss::ItemParameterName(item.id, std::nullopt, name))) {
    return 1;
  }

  if (!WriteItem(name, stored)) {
    m_refused = true;
    return 1;
  }
  m_storedSelections.emplace(std::u16string(name), stored.value);
  m_createdValues.push_back(stored.value);
  return 1;
}

bool CPENSHelper2::WriteItem(std::u16string_view name, const StoredItem& item) {
  ProModelitem owner;
  const auto parsed = ss::ParseItemValue(item.value);
  ProParamvalue value;
  if (!parsed || !StringValue(item.value, value) || ProMdlToModelitem(m_model, &owner) != PRO_TK_NO_ERROR) return false;
  const std::u16string itemName = ss::ItemParameterName(parsed->itemId, ss::CounterOf(*parsed), name);
  if (!CreateParameter(owner, itemName, value)) return false;
  if (!parsed->assemblyForm || WritePath(owner, *parsed, name, item.path)) return true;
  // An item without its whole path names no component: none of it stays.
  DeleteParameter(owner, itemName);
  return false;
}

bool CPENSHelper2::EraseItem(std::u16string_view name, std::u16string_view value) {
  ProModelitem owner;
  const auto parsed = ss::ParseItemValue(value);
  if (!parsed || ProMdlToModelitem(m_model, &owner) != PRO_TK_NO_ERROR) return false;
  const std::u16string itemName = ss::ItemParameterName(parsed->itemId, ss::CounterOf(*parsed), name);
  const auto levels = parsed->assemblyForm ? StoredPath(parsed->itemId, parsed->counter, name) : std::vector<int>{};
  ProParameter parameter;
  const ProError found = ProParameterInit(&owner, itemName.c_str(), &parameter);
  // Nothing is erased of an item that cannot be looked at whole; one the
  // model no longer holds leaves at most its path to erase.
  if (!levels || (found != PRO_TK_NO_ERROR && found != PRO_TK_E_NOT_FOUND)) return false;
  if (!ErasePath(owner, *parsed, name, *levels)) return false;
  if (found == PRO_TK_E_NOT_FOUND || ProParameterDelete(&parameter) == PRO_TK_NO_ERROR) return true;
  // The item stays whole.
  WritePath(owner, *parsed, name, *levels);
  return false;
}

bool CPENSHelper2::MoveItem(std::u16string_view oldName, std::u16string_view value, std::u16string_view newName) {
  ProModelitem owner;
  ProParamvalue text;
  const std::u16string oldItem = BuildSelectionParamName(oldName, value);
  const std::u16string newItem = BuildSelectionParamName(newName, value);
  if (oldItem.empty() || !StringValue(value, text) || ProMdlToModelitem(m_model, &owner) != PRO_TK_NO_ERROR ||
      !CreateParameter(owner, newItem, text)) {
    return false;
  }
  if (!RenameComponentPath(oldName, value, newName)) {
    DeleteParameter(owner, newItem);
    return false;
  }
  if (!DeleteParameter(owner, oldItem)) {
    RenameComponentPath(newName, value, oldName);
    DeleteParameter(owner, newItem);
    return false;
  }
  return true;
}

std::u16string CPENSHelper2::BuildSelectionParamName(std::u16string_view name, std::u16string_view value) {
  const auto parsed = ss::ParseItemValue(value);
  return parsed ? ss::ItemParameterName(parsed->itemId, ss::CounterOf(*parsed), name) : std::u16string();
}

std::optional<std::vector<int>> CPENSHelper2::StoredPath(std::int32_t itemId, std::int32_t counter,
                                                         std::u16string_view name) {
  std::vector<int> ids;
  ProModelitem owner;
  if (ProMdlToModelitem(m_model, &owner) != PRO_TK_NO_ERROR) return std::nullopt;
  for (int level = 0; level < ss::kMaxLevels; ++level) {
    ProParameter parameter;
    ProParamvalue number;
    const ProError found =
        ProParameterInit(&owner, ss::PathParameterName(itemId, level, counter, name).c_str(), &parameter);
    // The path ends at the first level that is not there.
    if (found == PRO_TK_E_NOT_FOUND) break;
    if (found != PRO_TK_NO_ERROR || ProParameterValueGet(&parameter, &number) != PRO_TK_NO_ERROR) return std::nullopt;
    // A level edited into another kind of value ends it too, as for the transfer.
    if (number.type != PRO_PARAM_INTEGER) break;
    ids.push_back(number.intValue);
  }
  return ids;
}

std::array<int, ss::kMaxLevels> CPENSHelper2::ReadComponentPath(std::u16string_view value, std::u16string_view name,
                                                                std::int32_t counter) {
  std::array<int, ss::kMaxLevels> ids;
  ids.fill(-1);
  const auto parsed = ss::ParseItemValue(value);
  if (const auto levels = parsed ? StoredPath(parsed->itemId, counter, name) : std::nullopt)
    std::copy(levels->begin(), levels->end(), ids.begin());
  return ids;
}

bool CPENSHelper2::DeleteComponentPath(std::u16string_view name, std::u16string_view value) {
  ProModelitem owner;
  const auto parsed = ss::ParseItemValue(value);
  if (!parsed || !parsed->assemblyForm || ProMdlToModelitem(m_model, &owner) != PRO_TK_NO_ERROR) return true;
  const auto levels = StoredPath(parsed->itemId, parsed->counter, name);
  if (levels && ErasePath(owner, *parsed, name, *levels)) return true;
  Report(keys::kNsDeleteFailed, keys::kNsInvalidSelectionItemDeleteMessage);
  return false;
}

bool CPENSHelper2::RenameComponentPath(std::u16string_view oldName, std::u16string_view value,
                                       std::u16string_view newName) {
  ProModelitem owner;
  const auto parsed = ss::ParseItemValue(value);
  if (!parsed || !parsed->assemblyForm) return true;
  if (ProMdlToModelitem(m_model, &owner) != PRO_TK_NO_ERROR) return false;
  const auto levels = StoredPath(parsed->itemId, parsed->counter, oldName);
  if (!levels || !WritePath(owner, *parsed, newName, *levels)) return false;
  if (ErasePath(owner, *parsed, oldName, *levels)) return true;
  ErasePath(owner, *parsed, newName, *levels);
  return false;
}

std::optional<std::vector<CPENSHelper2::StoredItem>> CPENSHelper2::ItemsNamed(std::u16string_view name) {
  std::vector<StoredItem> items;
  const auto [first, last] = m_storedSelections.equal_range(name);
  for (auto it = first; it != last; ++it) {
    StoredItem item{it->second, {}};
    if (const auto parsed = ss::ParseItemValue(item.value); parsed && parsed->assemblyForm) {
      auto path = StoredPath(parsed->itemId, parsed->counter, name);
      if (!path) return std::nullopt;
      item.path = std::move(*path);
    }
    items.push_back(std::move(item));
  }
  return items;
}

bool CPENSHelper2::EraseSelection(std::u16string_view name, const std::vector<StoredItem>& items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (EraseItem(name, items[i].value)) continue;
    // What was erased comes back: the selection stays whole.
    RestoreSelection(name, std::vector<StoredItem>(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(i)));
    return false;
  }
  return true;
}

void CPENSHelper2::RestoreSelection(std::u16string_view name, const std::vector<StoredItem>& items) {
  for (const StoredItem& item : items) WriteItem(name, item);
}

void CPENSHelper2::Forget(std::u16string_view name) {
  const auto [first, last] = m_storedSelections.equal_range(name);
  m_storedSelections.erase(first, last);
}

ProError CPENSHelper2::LoadStoredSelection(ProParameter* parameter, ProError) {
  auto stored = ss::ReadStoredParameter(parameter, m_model);
  // Only an item found again by its value: one edited by hand into naming
  // another item, or none, could be listed but neither renamed nor deleted.
  if (stored && BuildSelectionParamName(stored->name.selectionName, stored->value) == ss::FixedText(parameter->name))
    m_storedSelections.emplace(std::move(stored->name.selectionName), std::move(stored->value));
  return PRO_TK_NO_ERROR;
}
