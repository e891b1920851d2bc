// The TOOLKIT's selection calls: selections, the selection buffer and
// surface collections, answered from the session.
#include <vector>

#include "creo/Arrays.h"
#include "creo/Selections.h"
#include "sim/creo/Array.h"
#include "sim/creo/Session.h"

using sim::Injected;
using sim::Session;

namespace {

// A selection counts only while the session holds it and it is not freed; freed ones are kept with
// live false, so a stale handle gets PRO_TK_BAD_INPUTS and is not used.
bool Live(ProSelection selection) { return Session::Get().IsLiveSelection(selection); }

}  // namespace

ProError ProSelectionAlloc(const ProAsmcomppath* path, const ProModelitem* item, ProSelection* selection) {
  // When Injected returns a nonzero status for this call's name, that status is returned before
  // any input is checked.
  if (ProError status = Injected(__func__)) return status;
  // The item is required, but the path is optional; an item owner or path owner that is not a live
  // model is refused.
  if (!item || !selection || !sim::ModelOf(item->owner) || (path && !sim::ModelOf(path->owner)))
    return PRO_TK_BAD_INPUTS;
  *selection = Session::Get().NewSelection(path, item, nullptr);
  return PRO_TK_NO_ERROR;
}

ProError ProSelectionFree(ProSelection* selection) {
  if (ProError status = Injected(__func__)) return status;
  // Freeing only marks the selection dead in the session, and the caller's handle is set to null
  // afterwards.
  if (!selection || !Live(*selection)) return PRO_TK_BAD_INPUTS;
  Session::Get().FreeSelection(*selection);
  *selection = nullptr;
  return PRO_TK_NO_ERROR;
}

ProError ProSelectionModelitemGet(ProSelection selection, ProModelitem* item) {
  if (ProError status = Injected(__func__)) return status;
  if (!Live(selection) || !item) return PRO_TK_BAD_INPUTS;
  // A selection made for a collection carries no item, which gives PRO_TK_E_NOT_FOUND rather than
  // bad inputs.
  if (!selection->item) return PRO_TK_E_NOT_FOUND;
  *item = *selection->item;
  return PRO_TK_NO_ERROR;
}

ProError ProSelectionAsmcomppathGet(ProSelection selection, ProAsmcomppath* path) {
  if (ProError status = Injected(__func__)) return status;
  if (!Live(selection) || !path) return PRO_TK_BAD_INPUTS;
  // A selection made without a component path gives PRO_TK_E_NOT_FOUND here.
  if (!selection->path) return PRO_TK_E_NOT_FOUND;
  *path = *selection->path;
  return PRO_TK_NO_ERROR;
}

ProError ProSelectionCollectionGet(ProSelection selection, ProCollection* collection) {
  if (ProError status = Injected(__func__)) return status;
  if (!Live(selection) || !collection) return PRO_TK_BAD_INPUTS;
  if (!selection->collection) return PRO_TK_E_NOT_FOUND;
  *collection = selection->collection;
  return PRO_TK_NO_ERROR;
}

ProError ProSelectionDisplay(ProSelection selection) {
  if (ProError status = Injected(__func__)) return status;
  if (!Live(selection)) return PRO_TK_BAD_INPUTS;
  // The flag is what Session::HighlightedSelections reports; nothing else is drawn.
  selection->highlighted = true;
  return PRO_TK_NO_ERROR;
}

ProError ProSelectionUnhighlight(ProSelection selection) {
  if (ProError status = Injected(__func__)) return status;
  if (!Live(selection)) return PRO_TK_BAD_INPUTS;
  selection->highlighted = false;
  return PRO_TK_NO_ERROR;
}

ProError ProSelbufferSelectionsGet(ProSelection** selections) {
  if (ProError status = Injected(__func__)) return status;
  if (!selections) return PRO_TK_BAD_INPUTS;
  *selections = sim::MakeArray(Session::Get().SelectionBuffer());
  return PRO_TK_NO_ERROR;
}

ProError ProSelbufferClear() {
  if (ProError status = Injected(__func__)) return status;
  // Clearing the buffer drops its handles without freeing the selections they name.
  Session::Get().SelectionBuffer().clear();
  return PRO_TK_NO_ERROR;
}

ProError ProSelectionarrayFree(ProSelection* selections) {
  if (ProError status = Injected(__func__)) return status;
  if (!sim::IsLiveArray(selections)) return PRO_TK_BAD_INPUTS;
  const int count = sim::ArrayCount(selections);
  // Each selection in the array is marked freed before the array itself is released.
  for (int i = 0; i < count; ++i) Session::Get().FreeSelection(selections[i]);
  sim::FreeArray(selections);
  return PRO_TK_NO_ERROR;
}

ProError ProCollectionTypeGet(ProCollection collection, int* type) {
  if (ProError status = Injected(__func__)) return status;
  // The type is copied from the collection as it was set when the collection was made.
  if (!Session::Get().IsLiveCollection(collection) || !type) return PRO_TK_BAD_INPUTS;
  *type = collection->type;
  return PRO_TK_NO_ERROR;
}

ProError ProSrfcollectionInstructionsGet(ProCollection collection, ProSrfcollinstr** instructions) {
  if (ProError status = Injected(__func__)) return status;
  if (!Session::Get().IsLiveCollection(collection) || !instructions) return PRO_TK_BAD_INPUTS;
  std::vector<ProSrfcollinstr> handles;
  // The array holds pointers into the collection's own instruction objects, so freeing it with
  // ProSrfcollinstrArrayFree leaves the instructions in place.
  for (const auto& instruction : collection->instructions) handles.push_back(instruction.get());
  *instructions = sim::MakeArray(handles);
  return PRO_TK_NO_ERROR;
}

ProError ProSrfcollinstrArrayFree(ProSrfcollinstr* instructions) {
  if (ProError status = Injected(__func__)) return status;
  return sim::FreeArray(instructions) ? PRO_TK_NO_ERROR : PRO_TK_BAD_INPUTS;
}

ProError ProSrfcollectionRegenerate(ProCollection collection, ProSelection** selections, int* count) {
  if (ProError status = Injected(__func__)) return status;
  Session& session = Session::Get();
  if (!session.IsLiveCollection(collection) || !selections || !count) return PRO_TK_BAD_INPUTS;
  // The model that owns the surfaces must still be live.
  if (!sim::ModelOf(collection->owner.owner)) return PRO_TK_BAD_INPUTS;
  std::vector<ProSelection> regenerated;
  // Each stored surface id becomes one new selection, in stored order, carrying the collection's
  // path when it has one; ids {5, 9} give two selections of surfaces 5 and 9 of the owner, and
  // count is 2.
  for (int id : collection->surfaceIds) {
    const ProModelitem surface{PRO_ITEM_SURFACE, id, collection->owner.owner};
    regenerated.push_back(
        session.NewSelection(collection->path ? &*collection->path : nullptr, &surface, nullptr));
  }
  *selections = sim::MakeArray(regenerated);
  *count = static_cast<int>(regenerated.size());
  return PRO_TK_NO_ERROR;
}
