// The named-selection manager's editing events: check the CAD program's
// selection, create a named selection from it, highlight one, replace its
// items, rename it and delete it. Each edit changes the model's stored items
// whole: an edit the CAD program refuses part of leaves the selections as
// they were.
#include "model/CPENSHelper2.h"
#include "model/LinkVisitActions.h"
#include "platform/TextCase.h"
#include "plugin/MessageKeys.h"

namespace ss = stored_selection;

namespace {

std::u16string_view View(BSTR text) { return platform::BstrView(text); }

}  // namespace

// Storable means an edge, surface or quilt item, or a plain surface collection (not the advanced
// kind) with at least one instruction. Once the instructions are read, they are freed on both
// outcomes, even when their size cannot be read.
bool CPENSHelper2::IsStorable(ProSelection selection) {
  ProModelitem item;
  if (ProSelectionModelitemGet(selection, &item) == PRO_TK_NO_ERROR &&
      (item.type == PRO_ITEM_EDGE || item.type == PRO_ITEM_SURFACE || item.type == PRO_ITEM_QUILT)) {
    return true;
  }
  ProCollection collection = nullptr;
  int type = 0;
  ProSrfcollinstr* instructions = nullptr;
  if (ProSelectionCollectionGet(selection, &collection) != PRO_TK_NO_ERROR ||
      ProCollectionTypeGet(collection, &type) != PRO_TK_NO_ERROR || type != PRO_COLLECTION_SURFACES ||
      ProSrfcollectionInstructionsGet(collection, &instructions) != PRO_TK_NO_ERROR) {
    return false;
  }
  int count = 0;
  const bool storable = ProArraySizeGet(instructions, &count) == PRO_TK_NO_ERROR && count >= 1;
  ProSrfcollinstrArrayFree(instructions);
  return storable;
}

// A component path decides by its owner, else a model item by its owner; with no model set,
// neither counts. A collection counts whatever model it belongs to, and a selection of none of
// these kinds does not count.
bool CPENSHelper2::IsOfCurrentModel(ProSelection selection) {
  ProAsmcomppath path;
  if (ProSelectionAsmcomppathGet(selection, &path) == PRO_TK_NO_ERROR) return m_model && path.owner == m_model;
  ProModelitem item;
  if (ProSelectionModelitemGet(selection, &item) == PRO_TK_NO_ERROR) return m_model && item.owner == m_model;
  ProCollection collection = nullptr;
  return ProSelectionCollectionGet(selection, &collection) == PRO_TK_NO_ERROR;
}

// Fills m_selectionArray from the selection buffer for OnCreate to use, and answers in count how
// many selections it holds, or 0 with S_FALSE when none is storable. kQuietCheck silences only the
// nothing-selected report: an unstorable set is still reported.
HRESULT CPENSHelper2::OnCheckSelection(LONG* count) {
  if (!count) return E_POINTER;
  SetBusy(0);
  const bool quiet = *count == kQuietCheck;
  GiveUpSelectionArray();
  ProError status = ProSelbufferSelectionsGet(&m_selectionArray);
  // A failed read leaves no array that GiveUpSelectionArray could later mistake for one.
  if (status != PRO_TK_NO_ERROR) m_selectionArray = nullptr;
  int size = 0;
  if (status == PRO_TK_NO_ERROR) status = ProArraySizeGet(m_selectionArray, &size);
  m_selectionCount = status == PRO_TK_NO_ERROR ? size : 0;
  if (m_selectionCount <= 0 && !quiet) Report(keys::kNsNothingSelected, keys::kNsInvalidSelectionMessage);

  m_validFound = 0;
  // Stops at the first storable selection; one is enough for the whole set to pass.
  for (LONG i = 0; i < m_selectionCount && !m_validFound; ++i) {
    m_currentSelection = m_selectionArray[i];
    if (IsStorable(m_currentSelection)) m_validFound = 1;
  }
  m_currentSelection = nullptr;

  HRESULT result = S_OK;
  if (status != PRO_TK_NO_ERROR || !m_validFound) {
    GiveUpSelectionArray();
    *count = 0;
    if (!m_validFound) Report(keys::kNsInvalidSelectionSet, keys::kNsInvalidSelectionMessage);
    result = S_FALSE;
  } else {
    *count = m_selectionCount;
  }
  SetBusy(1);
  return result;
}

HRESULT CPENSHelper2::OnCreate(BSTR name, SHORT) {
  // Names are kept upper-cased, so "Top" and "TOP" are one name for the duplicate check.
  m_bsCurrentName = platform::ToUpper(View(name));
  if (m_storedSelections.count(m_bsCurrentName)) {
    Report(keys::kNsNoNewName, keys::kNsNoCreateNameMessage);
    return E_INVALIDARG;
  }
  if (m_bsCurrentName.empty()) {
    Report(keys::kNsNoNameCreate, keys::kNsNoCreateNameMessage);
    return E_INVALIDARG;
  }
  // With no array from a successful check there is nothing to store, and the call succeeds without
  // creating a selection.
  if (!m_selectionArray) return S_OK;

  // Both are reset before the loop, so the check after it weighs only what this call stores.
  m_createdValues.clear();
  m_refused = false;
  for (LONG i = 0; i < m_selectionCount; ++i) {
    m_currentSelection = m_selectionArray[i];
    // A selection of another model than the link's is never stored in it.
    if (!IsOfCurrentModel(m_currentSelection)) continue;
    ProModelitem item;
    ProCollection collection = nullptr;
    int type = 0;
    if (ProSelectionModelitemGet(m_currentSelection, &item) == PRO_TK_NO_ERROR) {
      ProQuilt quilt = nullptr;
      // A quilt's surfaces are visited with this object as data, and then the quilt selection
      // itself is stored below.
      if (item.type == PRO_ITEM_QUILT && ProQuiltInit(item.owner, item.id, &quilt) == PRO_TK_NO_ERROR)
        ProQuiltSurfaceVisit(quilt, SelectionQuiltSurfaceVisitAction, nullptr, this);
    } else if (ProSelectionCollectionGet(m_currentSelection, &collection) == PRO_TK_NO_ERROR &&
               ProCollectionTypeGet(collection, &type) == PRO_TK_NO_ERROR &&
               (type == PRO_COLLECTION_SURFACES || type == PRO_COLLECTION_SURFACES_ADVANCED)) {
      ProSelection* surfaces = nullptr;
      int count = 0;
      // A surface collection is stored as its regenerated surfaces; the buffer is cleared before
      // they are stored, and the surface array is freed whether or not any were stored.
      if (ProSrfcollectionRegenerate(collection, &surfaces, &count) == PRO_TK_NO_ERROR) {
        if (count >= 1) {
          ProSelbufferClear();
          for (int k = 0; k < count; ++k) StoreSelectionItem(surfaces[k], m_bsCurrentName);
        }
        ProSelectionarrayFree(surfaces);
      }
    }
    StoreSelectionItem(m_currentSelection, m_bsCurrentName);
  }
  m_currentSelection = nullptr;
  // The array has served its one create; a later create needs a new check.
  GiveUpSelectionArray();

  // A selection stored in part only is no selection: none of it stays, and
  // the user hears that its items could not be stored.
  if (m_refused || m_createdValues.empty()) {
    // Rolls back only the values this call created, then drops the name from the map.
    for (const std::u16string& value : m_createdValues) EraseItem(m_bsCurrentName, value);
    Forget(m_bsCurrentName);
    m_createdValues.clear();
    Report(keys::kNsInvalidSelectionSet, keys::kNsInvalidSelectionItemMessage);
    return E_INVALIDARG;
  }
  m_createdValues.clear();
  return S_OK;
}

HRESULT CPENSHelper2::OnSelect(BSTR name) {
  // Earlier highlights go first, so only the chosen selection shows.
  ClearHighlights();
  bool failed = false;
  // The name is looked up as given, not upper-cased as OnCreate stores it.
  const auto [first, last] = m_storedSelections.equal_range(View(name));
  for (auto it = first; it != last; ++it) {
    const auto parsed = ss::ParseItemValue(it->second);
    ProMdl owner = m_model;
    ProAsmcomppath path;
    ProModelitem item;
    if (!parsed) {
      failed = true;
      continue;
    }
    if (parsed->assemblyForm) {
      // A path length the format cannot hold names no component.
      const auto ids = ReadComponentPath(it->second, it->first, parsed->counter);
      if (parsed->pathLength < 0 || parsed->pathLength > ss::kMaxLevels ||
          ProAsmcomppathInit(m_model, ids.data(), parsed->pathLength, &path) != PRO_TK_NO_ERROR ||
          ProAsmcomppathMdlGet(&path, &owner) != PRO_TK_NO_ERROR) {
        failed = true;
        continue;
      }
    }
    // A stored value that cannot be parsed, located or initialised is skipped, so the rest of the
    // selection still highlights; one report covers all such values.
    if (ProModelitemInit(owner, parsed->itemId, ss::ItemTypeOf(parsed->letter), &item) != PRO_TK_NO_ERROR) {
      failed = true;
      continue;
    }
    ProSelection selection = nullptr;
    if (ProSelectionAlloc(parsed->assemblyForm ? &path : nullptr, &item, &selection) == PRO_TK_NO_ERROR) {
      ProSelectionDisplay(selection);
      // Kept so that a later ClearHighlights can find what is displayed.
      m_highlighted.emplace(selection, 0);
    }
  }
  if (failed) Report(keys::kNsSelectFailed, keys::kNsInvalidSelectionItemMessage);
  return S_OK;
}

HRESULT CPENSHelper2::OnReplace(BSTR name) {
  const std::u16string target(View(name));
  if (target.empty()) {
    Report(keys::kNsNoSelectionToReplace, keys::kNsNoReplaceNameMessage);
    return S_FALSE;
  }
  GiveUpSelectionArray();
  ProSelection* buffer = nullptr;
  int size = 0;
  // The buffer is read here only to count it and is freed at once; OnCheckSelection reads it again
  // for the create.
  const bool read = ProSelbufferSelectionsGet(&buffer) == PRO_TK_NO_ERROR;
  if (read && ProArraySizeGet(buffer, &size) != PRO_TK_NO_ERROR) size = 0;
  if (read) ProArrayFree(&buffer);
  if (size <= 0) {
    Report(keys::kNsNothingToReplaceWith, keys::kNsNoReplaceEntitiesMessage);
    return E_INVALIDARG;
  }
  // The check comes first: a replacement with nothing storable keeps the
  // selection as it is.
  LONG count = kQuietCheck;
  const HRESULT checked = OnCheckSelection(&count);
  // S_FALSE is no failure here; it arrives with count 0 and is handled below.
  if (FAILED(checked)) return checked;
  if (count <= 0) {
    Report(keys::kNsNothingToReplaceWith, keys::kNsNoReplaceEntitiesMessage);
    return E_INVALIDARG;
  }
  const auto earlier = ItemsNamed(target);
  // When the old items cannot be read or erased, the selection keeps them and nothing is created.
  if (!earlier || !EraseSelection(target, *earlier)) {
    GiveUpSelectionArray();
    Report(keys::kNsDeleteFailed, keys::kNsInvalidSelectionItemDeleteMessage);
    return S_OK;
  }
  Forget(target);
  // OnCreate upper-cases the name; on failure it has already removed whatever part of the new
  // items it stored.
  const HRESULT created = OnCreate(name, 0);
  if (FAILED(created)) {
    // What could not be replaced stays as it was.
    for (const StoredItem& item : *earlier)
      if (WriteItem(target, item)) m_storedSelections.emplace(target, item.value);
  }
  return created;
}

HRESULT CPENSHelper2::OnRename(BSTR oldName, BSTR newName) {
  const std::u16string from(View(oldName));
  // Only the new name is upper-cased; the old one must match the map as stored.
  const std::u16string to = platform::ToUpper(View(newName));
  if (to.empty() || to == from || m_storedSelections.count(to)) {
    Report(keys::kNsNoNewName, keys::kNsNoNewNameMessage);
    return E_INVALIDARG;
  }
  if (from.empty()) {
    Report(keys::kNsNoRenameSelection, keys::kNsNoRenameNameSelMessage);
    return E_INVALIDARG;
  }
  ProModelitem owner;
  // Without the model's item, no parameter can be found, and the call ends without a rename or a
  // report.
  if (ProMdlToModelitem(m_model, &owner) != PRO_TK_NO_ERROR) return S_OK;

  bool failed = false;
  std::vector<std::u16string> moved;
  std::vector<std::u16string> gone;
  const auto [first, last] = m_storedSelections.equal_range(from);
  // The map is not changed inside the loop, so the range stays valid; the first failure ends the
  // loop.
  for (auto it = first; it != last && !failed; ++it) {
    ProParameter parameter;
    const std::u16string itemName = BuildSelectionParamName(from, it->second);
    // An item whose parameter name cannot be built is treated as one the model no longer holds.
    const ProError found =
        itemName.empty() ? PRO_TK_E_NOT_FOUND : ProParameterInit(&owner, itemName.c_str(), &parameter);
    if (found == PRO_TK_E_NOT_FOUND) {
      // The model no longer holds it.
      gone.push_back(it->second);
    } else if (found == PRO_TK_NO_ERROR && MoveItem(from, it->second, to)) {
      moved.push_back(it->second);
    } else {
      failed = true;
    }
  }
  if (failed) {
    // Half a rename is undone: the selection keeps its name, and the user
    // hears of the item that could not be moved, as of one that is gone.
    for (const std::u16string& value : moved) MoveItem(to, value, from);
    Report(keys::kNsNothingSelected, keys::kNsInvalidSelectionMessage);
    return S_OK;
  }
  // On success, items that are gone are dropped with the old name and are not carried to the new
  // one.
  Forget(from);
  for (const std::u16string& value : moved) m_storedSelections.emplace(to, value);
  if (!gone.empty()) Report(keys::kNsNothingSelected, keys::kNsInvalidSelectionMessage);
  return S_OK;
}

HRESULT CPENSHelper2::OnDelete(BSTR name) {
  const std::u16string target(View(name));
  if (target.empty()) {
    Report(keys::kNsNoDeleteSelection, keys::kNsInvalidDeleteSelectionMessage);
    return E_INVALIDARG;
  }
  const auto items = ItemsNamed(target);
  // When the items cannot be read or erased, the map keeps the name, and the call still answers
  // S_OK after the report.
  if (!items || !EraseSelection(target, *items)) {
    Report(keys::kNsDeleteFailed, keys::kNsInvalidSelectionItemDeleteMessage);
    return S_OK;
  }
  Forget(target);
  return S_OK;
}
