// The record pass of smart update: every part's current transform in the
// assembly against the one stored with it by the previous transfer. A part
// model that moved in any of its places is noted, and every component of it
// is read again. The pass takes the ComponentQueue's entries exactly as the
// transfer pass will, and the queue is put back for that pass afterwards.
#include "model/ComponentFilters.h"
#include "model/ComponentPasses.h"
#include "model/ComponentQueue.h"
#include "model/ComponentStream.h"
#include "model/GuardedCallback.h"
#include "model/StoredTransform.h"
#include "model/VisitedComponent.h"
#include "plugin/CQXPlugInObject.h"

namespace {

// The transform stored with the component's part, when its stream holds a
// readable record; 16 zeros otherwise.
bool ReadStoredTransform(ProMdl model, const std::u16string& entry, ComponentWalkRecord& record,
                         double transform[16]) {
  ComPtr<IStream> stream;
  if (FAILED(OpenComponentStream(record, model, entry, 2, stream.Put()))) return false;
  BstrHolder fingerprint;
  return SUCCEEDED(record.collector->ReadPartRecord(stream.Get(), fingerprint.Put(), transform));
}

void RecordPart(ProMdl model, std::u16string_view name, ComponentWalkRecord& record) {
  CQXPlugInObject& plugIn = *record.plugIn;
  const std::u16string entry = ComponentQueue().Front();
  ComPtr<HostMatrix4> current;
  const bool placed = SUCCEEDED(plugIn.ComponentTransform(model, current.Put())) && current;
  double stored[16]{};
  const bool read = record.storage && ReadStoredTransform(model, entry, record, stored);
  // A part whose place cannot be read counts as moved.
  if (!placed || (read && !MatchesStoredTransform(current.Get(), stored)))
    plugIn.GetComponentRecordMap()->emplace(name, 0);
  ComponentQueue().TakeFront();
}

ProError RecordComponent(ProFeature* feature, ComponentWalkRecord& record) {
  CQXPlugInObject& plugIn = *record.plugIn;
  if (plugIn.IsCancelled()) return PRO_TK_USER_ABORT;
  VisitedComponent component;
  // The type by which the transfer pass will go; no warning: the other
  // passes give it.
  if (const ProError status = ReadVisitedComponent(feature, plugIn, false, component))
    return status == PRO_TK_CONTINUE ? PRO_TK_NO_ERROR : status;
  record.componentId = feature->id;
  if (component.type == PRO_MDL_PART) {
    RecordPart(component.model, component.name, record);
    return PRO_TK_NO_ERROR;
  }
  if (component.type != PRO_MDL_ASSEMBLY) return PRO_TK_NO_ERROR;
  if (!record.CanDescend()) return PRO_TK_BAD_INPUTS;
  // A sub-assembly, placeholder or not, takes its own entry; its parts
  // follow with theirs.
  ComponentQueue().TakeFront();
  ComponentWalkRecord below = record.Below(record.hostPart.Get());
  const ProError nested = ProSolidFeatVisit(component.model, ComponentRecordVisitAction, ComponentRecordVisitFilter, &below);
  return nested == PRO_TK_E_NOT_FOUND ? PRO_TK_NO_ERROR : nested;
}

}  // namespace

ProError ComponentRecordVisitAction(ProFeature* feature, ProError, void* data) {
  return GuardCallback([&] { return RecordComponent(feature, *static_cast<ComponentWalkRecord*>(data)); });
}

void CQXPlugInObject::RecordComponentTransforms(ComponentWalkRecord& record) {
  const NameQueue held = ComponentQueue();
  ProSolidFeatVisit(m_rootModel, ComponentRecordVisitAction, ComponentRecordVisitFilter, &record);
  ComponentQueue() = held;
}
