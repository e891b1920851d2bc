// The update pass of a refresh: every component's stored values written
// back into its model before the assembly is regenerated. It takes one
// entry of the UpdateQueue per component, as the transfer pass will take
// one of the ComponentQueue, so that each component's values come from its
// own stream; a component whose values could not be written is noted, and
// its part is read again.
#include "model/ComponentFilters.h"
#include "model/ComponentPart.h"
#include "model/ComponentPasses.h"
#include "model/ComponentQueue.h"
#include "model/GuardedCallback.h"
#include "model/VisitedComponent.h"
#include "plugin/CQXPlugInObject.h"

namespace {

// Takes the component's entry: a selective update that leaves the component
// out takes it while dealing with it; otherwise it is taken here.
void TakeEntry(ComponentWalkRecord& record, std::u16string_view entry) {
  const bool selective = record.storage && record.plugIn->IsSelectiveUpdate() == 1;
  if (selective && SUCCEEDED(HandleUnselectedUpdateComponent(record, entry))) return;
  UpdateQueue().TakeFront();
}

ProError UpdateSubassembly(ProMdl model, std::u16string_view entry, ComponentWalkRecord& record) {
  if (!record.CanDescend()) return PRO_TK_BAD_INPUTS;
  if (record.plugIn->GetTransferParameters() != 0) {
    UpdateQueue().TakeFront();
  } else {
    // Selected or not, its components follow with entries of their own.
    TakeEntry(record, entry);
  }
  ComponentWalkRecord below = record.Below(record.hostPart.Get());
  const ProError nested = ProSolidFeatVisit(model, ComponentUpdateVisitAction, NestedComponentVisitFilter, &below);
  return nested == PRO_TK_E_NOT_FOUND ? PRO_TK_NO_ERROR : nested;
}

ProError UpdateComponent(ProFeature* feature, ComponentWalkRecord& record) {
  CQXPlugInObject& plugIn = *record.plugIn;
  if (plugIn.IsCancelled()) return PRO_TK_USER_ABORT;
  const std::u16string entry = UpdateQueue().Front();
  VisitedComponent component;
  if (const ProError status = ReadVisitedComponent(feature, plugIn, true, component))
    return status == PRO_TK_CONTINUE ? PRO_TK_NO_ERROR : status;
  record.componentId = feature->id;
  if (component.type == PRO_MDL_PART) {
    if (record.storage && FAILED(UpdateComponentFromStream(record, component.model, entry)))
      plugIn.GetComponentNameMap()->emplace(component.name, 0);
    // A cancel that came during the write-back ends the pass here.
    if (plugIn.IsCancelled()) return PRO_TK_USER_ABORT;
    TakeEntry(record, entry);
    return PRO_TK_NO_ERROR;
  }
  if (component.type == PRO_MDL_ASSEMBLY) return UpdateSubassembly(component.model, entry, record);
  return PRO_TK_NO_ERROR;
}

}  // namespace

ProError ComponentUpdateVisitAction(ProFeature* feature, ProError, void* data) {
  return GuardCallback([&] { return UpdateComponent(feature, *static_cast<ComponentWalkRecord*>(data)); });
}
