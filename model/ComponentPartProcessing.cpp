// The per-component step of the transfer pass: the component's stored data,
// its fingerprint, the part transfer, and the finishing of the host part it
// gives; the component's entry is taken on every road.
#include <string>

#include "model/ComponentPart.h"
#include "model/ComponentPasses.h"
#include "model/ComponentQueue.h"
#include "model/PartFingerprint.h"
#include "model/WorkPoints.h"
#include "platform/TextConversion.h"
#include "plugin/CQXPlugInObject.h"
#include "plugin/MessageKeys.h"

namespace {

// What was stored for the component by an earlier transfer.
struct StoredRecord {
  // These stay empty, zero and all zeros when no stream is found or it won't open, and
  // SmartUpdateComponent then gets them as the stored values.
  BstrHolder fingerprint;
  double area = 0;
  double transform[16]{};
};

// Only a part's stream gives a fingerprint and transform; for an assembly the fingerprint stays
// empty, yet in mode 0 the area is still split out of it.
void ReadStoredRecord(const std::u16string& streamName, ComponentWalkRecord& record, int type, StoredRecord& stored) {
  ComPtr<IStream> stream;
  if (!record.storage || FAILED(OpenStreamCopy(record.storage.Get(), BstrHolder(streamName), stream.Put())) ||
      !stream) {
    return;
  }
  if (type == PRO_MDL_PART) record.collector->ReadPartRecord(stream.Get(), stored.fingerprint.Put(), stored.transform);
  if (record.plugIn->GetGeometryMode() == 0) SplitNameValue(stored.fingerprint.View(), &stored.area);
}

void LogHostPart(HostPart& part, DebugLogger* logger) {
  if (!logger || !logger->IsEnabled()) return;
  LONG id = 0;
  part.GetId(&id);
  BstrHolder name;
  part.GetName(name.Put());
  logger->Write(u"Part ID: " + std::u16string(platform::ToUtf16(std::to_string(id))) + u"\tPartName: ");
  logger->WriteLine(name.View());
}

}  // namespace

ProError ProcessComponentPart(ProMdl model, ComponentWalkRecord& record, std::u16string_view name, int type) {
  CQXPlugInObject& plugIn = *record.plugIn;
  // A cancel here leaves the queue's entry untaken, as does the E_ABORT return further down.
  if (plugIn.IsCancelled()) return PRO_TK_USER_ABORT;
  if (type == PRO_MDL_ASSEMBLY) {
    const ProError visited = VisitComponentIntersections(model, record);
    if (visited == PRO_TK_USER_ABORT) return visited;
    // When the intersection visit answers PRO_TK_E_FOUND, the step ends as success before the
    // queue is read here.
    if (visited == PRO_TK_E_FOUND) return PRO_TK_NO_ERROR;
  }
  // The entry is only read here and taken once the host part is finished or given up, so the
  // transfer functions called below read the same front entry.
  const std::u16string entry = ComponentQueue().Front();
  BstrHolder streamName;
  const bool streamFound = SUCCEEDED(plugIn.LookUpPartStream(entry, streamName.Put(), 0));
  const BstrHolder storedName = BstrHolder::Adopt(plugIn.GetStoredPartName());
  const int geometryMode = plugIn.GetGeometryMode();
  record.collector->SetupPart(model, 1, entry, &plugIn, record.hostModel.Get(), geometryMode, 0, storedName.View());

  StoredRecord stored;
  if (streamFound) ReadStoredRecord(streamName.ToU16String(), record, type, stored);

  MassProperties massProperties;
  std::u16string fingerprint;
  if (geometryMode == 0) {
    ProMassProperty computed;
    if (ProSolidMassPropertyGet(model, nullptr, &computed) == PRO_TK_NO_ERROR) massProperties = computed;
    // Example: mass properties read with a surface area of 0, or not read at all, make the
    // fingerprint use the quilt area instead.
    const double area = massProperties && massProperties->surfaceArea != 0 ? massProperties->surfaceArea
                                                                           : plugIn.QuiltArea(model);
    // A fingerprint made only in part proves nothing about the part.
    if (PartFingerprint(model, &fingerprint, area) != PRO_TK_NO_ERROR) fingerprint.clear();
  }

  ComPtr<HostPart> part;
  if (plugIn.IsSelectiveUpdate() == 1 && HandleUnselectedComponent(entry, record, type, part.Put()) == 1)
    return PRO_TK_NO_ERROR;
  // Drops any host part HandleUnselectedComponent left when it answered 0, so the transfer starts
  // from an empty out part.
  part.Reset();
  // Mode 0 goes through SmartUpdateComponent with the stored values; other modes call TransferPart
  // with unchanged set to 0.
  const HRESULT hr = geometryMode == 0
                         ? SmartUpdateComponent(model, fingerprint, name, record, stored.fingerprint.View(),
                                                stored.area, stored.transform, massProperties, part.Put())
                         : TransferPart(model, name, record.collector, record.hostModel.Get(), &plugIn,
                                        record.hostPart.Get(), part.Put(), 0, massProperties);
  if (hr == E_ABORT) return PRO_TK_USER_ABORT;
  if (hr == E_FAIL || !part) {
    // A component left out for a failure is never left out in silence.
    if (FAILED(hr)) plugIn.ReportWarning(name, keys::kSkipPart);
    ComponentQueue().TakeFront();
    // E_FAIL on a part answers PRO_TK_GENERAL_ERROR; E_FAIL on an assembly, or any answer with no
    // part (such as S_FALSE for no body), answers PRO_TK_NO_ERROR.
    return hr == E_FAIL && type == PRO_MDL_PART ? PRO_TK_GENERAL_ERROR : PRO_TK_NO_ERROR;
  }
  BstrHolder documentName = BstrHolder::Adopt(plugIn.GetModelName());
  part->SetDocumentName(documentName);
  if (geometryMode == 0 && plugIn.GetTransferWorkPoints() == 1 && type == PRO_MDL_PART) {
    plugIn.SetPointTarget(part.Get());
    VisitDatumPointFeatures(model, &record);
  }
  // A failure that still left a host part is finished, logged and taken from the queue, but keeps
  // the name it has; only success renames it to the component key.
  if (SUCCEEDED(hr)) {
    const std::u16string key = ComponentKey(entry);
    BstrHolder current;
    part->GetName(current.Put());
    if (current.View() != key) part->SetName(BstrHolder(key));
  }
  LogHostPart(*part, plugIn.GetLogger());
  ComponentQueue().TakeFront();
  return PRO_TK_NO_ERROR;
}
