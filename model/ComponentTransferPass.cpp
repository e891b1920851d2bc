// The transfer pass: each component to ProcessComponentPart, in the order of
// the count pass, and the host's part structure around them.
#include "host/HostPartList.h"
#include "model/ComponentFilters.h"
#include "model/ComponentPart.h"
#include "model/ComponentPasses.h"
#include "model/ComponentQueue.h"
#include "model/GuardedCallback.h"
#include "model/SubassemblyPartMap.h"
#include "model/VisitedComponent.h"
#include "plugin/CQXPlugInObject.h"
#include "plugin/MessageKeys.h"

namespace {

bool IsEmptyContainer(HostAssemblyPart& container) {
  ComPtr<HostPartList> children;
  LONG count = 0;
  return SUCCEEDED(container.GetChildren(1, children.Put())) && children && SUCCEEDED(children->GetCount(&count)) &&
         count == 0;
}

// A sub-assembly's container, made when parameters are not transferred and
// named with the sub-assembly's entry; none when the host refuses it (its
// components then land where they would with parameters transferred).
ComPtr<HostAssemblyPart> MakeContainer(const ComponentWalkRecord& record) {
  ComPtr<HostAssemblyPart> container;
  if (FAILED(record.hostModel->CreateChildPart(record.hostPart.Get(), container.Put())) || !container) return nullptr;
  container->SetName(BstrHolder(ComponentQueue().Front()));
  return container;
}

// After its components: an empty container leaves the host's structure, one
// that holds something takes the sub-assembly's parameters (at parameter
// level 1) and, the first for its model, a place in the SubassemblyPartMap.
void SettleContainer(ComPtr<HostAssemblyPart> container, HostAssemblyPart& parent, ProMdl model,
                     const std::u16string& modelName, CQXPlugInObject& plugIn) {
  if (IsEmptyContainer(*container)) {
    parent.RemoveChild(container.Get());
    return;
  }
  if (plugIn.GetParameterLevel() == 1) plugIn.SetPartTarget(model, container.Get());
  SubassemblyParts().emplace(modelName, std::move(container));
}

ProError TransferSubassembly(ProMdl model, const std::u16string& name, ComponentWalkRecord& record) {
  CQXPlugInObject& plugIn = *record.plugIn;
  if (!record.CanDescend()) return PRO_TK_BAD_INPUTS;
  ComPtr<HostAssemblyPart> parent = record.hostPart;
  ComPtr<HostAssemblyPart> container;
  if (plugIn.GetTransferParameters() == 0) container = MakeContainer(record);
  if (container) record.hostPart = container;
  ComponentWalkRecord below = record.Below(record.hostPart.Get());
  // Whatever happens below, the level's own host part comes back.
  struct Restore {
    ComponentWalkRecord& record;
    ComPtr<HostAssemblyPart> parent;
    ~Restore() { record.hostPart = parent; }
  } restore{record, parent};

  BstrHolder storedName = BstrHolder::Adopt(plugIn.GetStoredPartName());
  record.collector->SetupPart(model, 1, name, &plugIn, record.hostModel.Get(), plugIn.GetGeometryMode(), 0,
                              storedName.View());
  if (ProcessComponentPart(model, record, name, PRO_MDL_ASSEMBLY) == PRO_TK_USER_ABORT) return PRO_TK_USER_ABORT;
  const ProError nested = ProSolidFeatVisit(model, ComponentTransferVisitAction, NestedComponentVisitFilter, &below);
  // Any failure below stops this level too: the components after it would
  // take entries that are not theirs.
  if (nested != PRO_TK_NO_ERROR && nested != PRO_TK_E_NOT_FOUND) return nested;
  if (container) SettleContainer(std::move(container), *parent.Get(), model, name, plugIn);
  return PRO_TK_NO_ERROR;
}

ProError TransferComponent(ProFeature* feature, ComponentWalkRecord& record) {
  CQXPlugInObject& plugIn = *record.plugIn;
  if (plugIn.IsCancelled()) return PRO_TK_USER_ABORT;
  VisitedComponent component;
  if (const ProError status = ReadVisitedComponent(feature, plugIn, true, component))
    return status == PRO_TK_CONTINUE ? PRO_TK_NO_ERROR : status;
  plugIn.SetVisitModel(component.model);
  record.componentId = feature->id;
  if (component.type == PRO_MDL_PART) {
    return ProcessComponentPart(component.model, record, component.name, PRO_MDL_PART) == PRO_TK_USER_ABORT
               ? PRO_TK_USER_ABORT
               : PRO_TK_NO_ERROR;
  }
  if (component.type == PRO_MDL_ASSEMBLY) return TransferSubassembly(component.model, component.name, record);
  return PRO_TK_NO_ERROR;
}

}  // namespace

ProError ComponentTransferVisitAction(ProFeature* feature, ProError, void* data) {
  return GuardCallback([&] { return TransferComponent(feature, *static_cast<ComponentWalkRecord*>(data)); });
}
