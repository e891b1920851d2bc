// One part into the host: its host part, on a refresh its stored values and
// a regeneration, then its geometry in the chosen mode and everything else a
// part carries, in a fixed order.
#include <string>

#include "host/HostMatrix4.h"
#include "model/HostTransform.h"
#include "model/PartTransferSteps.h"
#include "model/WorkPoints.h"
#include "platform/TextConversion.h"
#include "plugin/CQXPlugInObject.h"
#include "plugin/MessageKeys.h"

HRESULT CQXPlugInObject::ProcessPart() {
  ProName name{};
  // Without the part's name nothing else can be set up, so the part is reported as having no data.
  if (ProMdlNameGet(m_currentModel, name) != PRO_TK_NO_ERROR) {
    ReportError(keys::kNoData);
    return E_FAIL;
  }
  // The phase text is the translated key followed by the part name.
  SetPhaseFromKey(keys::kProcessPart);
  m_bsPhaseText.Append(name);
  m_pCollector->SetupPart(m_currentModel, PRO_MDL_PART, name, this, m_pHostModel.Get(), m_geometryMode, 0,
                          m_bsStoredPartName.View());

  // Every later step works on this part.
  ComPtr<HostAssemblyPart> created;
  // The host part is created before anything else; the refresh and geometry steps all attach to
  // it.
  if (FAILED(m_pHostModel->CreatePart(created.Put())) || !created) return E_FAIL;
  m_pCurrentHostPart = created;
  created->SetName(m_bsDocName);

  // The refresh path runs only when there is a storage. If the stream cannot be found or opened,
  // the refresh is skipped and the transfer goes on.
  if (m_spStorage) {
    const int flags = RegenerationFlags();
    BstrHolder streamName;
    ComPtr<IStream> stream;
    if (SUCCEEDED(LookUpPartStream(name, streamName.Put(), 1)) &&
        SUCCEEDED(OpenStreamCopy(m_spStorage.Get(), streamName, stream.Put()))) {
      int changed = 0;
      if (FAILED(m_pCollector->ApplyParameterUpdate(BstrHolder(name), stream.Get(), &changed))) return E_FAIL;
      // The model is regenerated only when the update reported a change. A failed regeneration
      // ends the part.
      if (changed && FAILED(RegenerateModel(m_currentModel, flags))) return E_FAIL;
      // The update has already read the stream, so it is rewound before the part record is read
      // from the start.
      stream->Seek(platform::MakeLargeInteger(0), STREAM_SEEK_SET, nullptr);
      BstrHolder fingerprint;
      double transform[16]{};
      m_pCollector->ReadPartRecord(stream.Get(), fingerprint.Put(), transform);
    }
  }

  ComPtr<HostPart> geometry;
  const HRESULT hr = ProcessPartBodies(created.Get(), geometry.Put());
  // On abort, or when no geometry part came back, the collector, the created part and the host
  // model are all reset. E_ABORT is passed on unchanged; everything else becomes E_FAIL.
  if (hr == E_ABORT || !geometry) {
    DropCollector();
    created.Reset();
    m_pCurrentHostPart.Reset();
    m_pHostModel->Reset();
    return hr == E_ABORT ? E_ABORT : E_FAIL;
  }
  // SetGeometryTarget also visits parameters and dimensions; at a level above 1 it visits feature
  // parameters as well.
  if (m_parameterLevel > 0) SetGeometryTarget(geometry.Get());
  if (m_transferWorkPoints == 1) {
    m_pGeometryTarget = geometry;
    ProSolidFeatVisit(m_currentModel, DatumPointFeatureVisitAction, nullptr, this);
  }
  // The collector is dropped on success too, so it never outlives one part.
  DropCollector();
  return S_OK;
}

HRESULT CQXPlugInObject::ProcessPartBodies(HostAssemblyPart* createdPart, HostPart** geometryPart) {
  if (!geometryPart) return E_POINTER;
  *geometryPart = nullptr;

  ComPtr<HostGeometryBuilder> builder;
  if (FAILED(CreateGeometryBuilder(builder))) return E_FAIL;

  ProMatrix transform;
  // With an identity matrix the part sits at its own origin, with no assembly placement.
  MakeIdentityMatrix(transform);

  HRESULT hr = S_OK;
  // Mode 0 sends bodies, 1 faceted surfaces, 2 a faceted part, and 3 nothing. Any other value
  // sends nothing either, but the part is still attached below.
  switch (m_geometryMode) {
    case 0:
      hr = m_pCollector->TransferPartBodies(builder.Get(), m_bodyKinds, m_mixedBodyChoice);
      break;
    case 1:
      hr = m_pCollector->TransferFacetedSurfaces(builder.Get(), m_bodyKinds, m_mixedBodyChoice, 1);
      break;
    case 2:
      hr = m_pCollector->TransferFacetedPart(builder.Get(), m_bodyKinds, m_mixedBodyChoice, 1);
      break;
    case 3:
      // No geometry asked for: the part still counts as valid.
      m_noValidBody = 0;
      break;
    default:
      break;
  }
  if (FAILED(hr)) return hr;
  // The flag stays set unless a body step sent a body.
  if (m_pCollector->GetResultFlag() == 0) m_noValidBody = 0;

  ComPtr<HostPart> geometry;
  // The builder's geometry is attached under the created part, and the result becomes the part
  // that every later step names and fills.
  if (FAILED(m_pHostModel->AttachGeometry(createdPart, builder.Get(), geometry.Put())) || !geometry) return E_FAIL;

  ComPtr<HostMatrix4> matrix;
  CreateHostTransform(geometry.Get(), transform, m_currentModel, m_unitSystemIndex, matrix.Put(), this, true);
  if (m_transferMaterials == 1) ReadMaterials(geometry.Get());
  if (m_transferCsys == 1) {
    // The point target is set only for the coordinate-system visit.
    m_pPointTarget = geometry;
    VisitCoordinateSystems();
    m_pPointTarget.Reset();
  }
  int rootType = 0;
  ProMdlTypeGet(m_rootModel, &rootType);
  // The last argument is 1 when the root model is a part and 0 otherwise.
  m_pCollector->NameHostPart(geometry.Get(), createdPart, rootType == PRO_MDL_PART ? 1 : 0);
  BstrHolder hostName;
  geometry->GetName(hostName.Put());
  geometry->SetDocumentName(m_bsDocName);

  const std::u16string_view partName = hostName.View();
  // Body names are derived from the host name. With host name BRACKET and number 2, the first list
  // gives BRACKET[2] and the second gives BRACKET.2; the third list carries its own names.
  for (const auto& [number, entity] : *m_pCollector->GetBodyList1()) {
    AddBodyName(*geometry, entity, std::u16string(partName) + u"[" + platform::ToUtf16(std::to_string(number)) + u"]");
  }
  for (const auto& [number, entity] : *m_pCollector->GetBodyList2()) {
    AddBodyName(*geometry, entity, std::u16string(partName) + u"." + platform::ToUtf16(std::to_string(number)));
  }
  for (const auto& [entity, bodyName] : *m_pCollector->GetBodyList3()) AddBodyName(*geometry, entity, bodyName.View());

  // Mass properties are sent only when whole bodies were transferred.
  if (m_geometryMode == 0) {
    ProMassProperty properties;
    // Values the CAD program did not deliver are never sent.
    if (ProSolidMassPropertyGet(m_currentModel, nullptr, &properties) == PRO_TK_NO_ERROR)
      SendMassProperties(*geometry, matrix.Get(), properties, true);
  }
  if (m_itemNameSelections != 0 || m_layerSelections != 0) m_pCollector->WriteNamedSelections(geometry.Get());

  *geometryPart = geometry.Detach();
  return S_OK;
}
