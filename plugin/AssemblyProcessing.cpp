// One assembly into the host: its host part, its units, parameters and work
// points, the root's own geometry, the passes over its components, its
// coordinate systems, and the end of everything that lives for one walk.
#include "host/HostPartList.h"
#include "model/ComponentFilters.h"
#include "model/ComponentPart.h"
#include "model/ComponentPasses.h"
#include "model/ComponentQueue.h"
#include "model/ModelUnits.h"
#include "model/SubassemblyPartMap.h"
#include "model/WorkPoints.h"
#include "plugin/CQXPlugInObject.h"
#include "plugin/MessageKeys.h"

namespace {

// The assembly's unit-system index by the name of its principal unit
// system, else by the name of its length unit.
int AssemblyUnitSystemIndex(std::u16string_view systemName, std::u16string_view lengthUnit) {
  struct Named {
    std::u16string_view name;
    int index;
  };
  static constexpr Named kSystems[] = {{u"Inch lbm Second (Pro/E Default)", 4},
                                       {u"Centimeter Gram Second (CGS)", 1},
                                       {u"Meter Kilogram Second (MKS)", 0},
                                       {u"millimeter Newton Second (mmNs)", 2},
                                       {u"Foot Pound Second (FPS)", 3}};
  static constexpr Named kLengthUnits[] = {{u"in", 4}, {u"ft", 3}, {u"mm", 2}, {u"cm", 1}, {u"m", 0}};
  if (systemName.empty()) return -1;
  for (const Named& system : kSystems)
    if (system.name == systemName) return system.index;
  for (const Named& unit : kLengthUnits)
    if (unit.name == lengthUnit) return unit.index;
  return -1;
}

// The root's own bodies into a part of their own under the assembly's host
// part. Whatever becomes of them, the walk goes on; a root that lost them
// on the way is left out with the warning a component gets.
void TransferRootGeometry(CQXPlugInObject& plugIn, HostAssemblyPart& assemblyPart) {
  const ProMdl root = plugIn.GetRootModel();
  ProMdldata data;
  if (ProMdlDataGet(root, &data) != PRO_TK_NO_ERROR) return;
  MassProperties massProperties;
  ProMassProperty computed;
  if (plugIn.GetGeometryMode() == 0 && ProSolidMassPropertyGet(root, nullptr, &computed) == PRO_TK_NO_ERROR)
    massProperties = computed;
  ComPtr<HostPart> rootPart;
  const HRESULT hr = TransferPartInstance(root, data.name, plugIn.GetCollector(), plugIn.GetHostModel(), &plugIn,
                                          &assemblyPart, rootPart.Put(), massProperties);
  // A cancel is the walk's to end.
  if (FAILED(hr) && hr != E_ABORT) plugIn.ReportWarning(data.name, keys::kSkipPart);
}

}  // namespace

HRESULT CQXPlugInObject::CountComponents() {
  ComponentCountRecord record;
  record.path.owner = m_rootModel;
  record.plugIn = this;
  const ProError status = ProSolidFeatVisit(m_rootModel, ComponentQueueVisitAction, ComponentVisitFilter, &record);
  return status == PRO_TK_NO_ERROR && !ComponentQueue().IsEmpty() ? S_OK : E_FAIL;
}

void CQXPlugInObject::ClearComponentRecords() { m_componentRecords.clear(); }

void CQXPlugInObject::ClearAssemblyWalk() {
  ClearComponentRecords();
  m_componentRecordMap.clear();
  m_componentNameMap.clear();
  if (m_transferParameters == 0) SubassemblyParts().clear();
  ClearNameQueues();
  m_namedPartMap.clear();
}

void CQXPlugInObject::ReadAssemblyUnits() {
  ProUnitsystem system;
  if (ProMdlPrincipalunitsystemGet(m_rootModel, &system) != PRO_TK_NO_ERROR) {
    // No unit of an earlier assembly may stand for this one's.
    m_unitSystemIndex = -1;
    m_bsLengthUnit.Empty();
    return;
  }
  int type = 0;
  ProUnitsystemTypeGet(&system, &type);
  // A length unit that can't be read is none, as for a system that can't.
  const std::u16string lengthUnit = LengthUnitName(system).value_or(u"");
  m_bsLengthUnit = BstrHolder(lengthUnit);
  m_unitSystemIndex = AssemblyUnitSystemIndex(system.name, lengthUnit);
}

HRESULT CQXPlugInObject::ProcessAssembly() {
  // Whatever road the walk ends by, nothing it filled outlives it.
  struct WalkEnd {
    CQXPlugInObject* self;
    ~WalkEnd() {
      self->m_rootModel = nullptr;
      self->ClearAssemblyWalk();
    }
  } walkEnd{this};

  const int flags = RegenerationFlags();
  ComPtr<HostAssemblyPart> assemblyPart;
  const HRESULT created = m_pHostModel->CreatePart(assemblyPart.Put());
  if (FAILED(created) || !assemblyPart) return FAILED(created) ? created : E_FAIL;
  m_pCurrentHostPart = assemblyPart;
  assemblyPart->SetName(m_bsDocName);
  ComponentWalkRecord record{assemblyPart, m_pHostModel, m_pCollector.get(), this, m_spStorage, {}, {}, 0};

  if (!ComponentQueue().IsEmpty()) {
    record.entry = ComponentQueue().Front();
    ProSolidFeatVisit(m_rootModel, IntersectionComponentVisitAction, IntersectionComponentVisitFilter, &record);
  }
  if (m_spStorage) {
    // A failure here leaves the values written so far in the CAD models; the
    // host model is reset by the caller.
    if (const HRESULT refreshed = RefreshAssembly(record, flags); FAILED(refreshed)) return refreshed;
  }

  ReadAssemblyUnits();
  if (m_parameterLevel > 0) SetPartTarget(m_rootModel, assemblyPart.Get());
  if (m_transferWorkPoints == 1) ProSolidFeatVisit(m_rootModel, DatumPointFeatureVisitAction, nullptr, this);
  if (m_smartUpdate != 0) RecordComponentTransforms(record);

  ProName rootName{};
  ProMdlNameGet(m_rootModel, rootName);
  m_bsStoredPartName.Empty();
  m_pCollector->SetupPart(m_rootModel, 1, rootName, this, m_pHostModel.Get(), m_geometryMode, 1,
                          m_bsStoredPartName.View());
  TransferRootGeometry(*this, *assemblyPart.Get());

  ProError walk = ProSolidFeatVisit(m_rootModel, ComponentTransferVisitAction, ComponentVisitFilter, &record);
  SetVisitModel(m_rootModel);
  if (m_transferCsys == 1) VisitCoordinateSystems();

  ComPtr<HostPartList> children;
  HRESULT hr = assemblyPart->GetChildren(1, children.Put());
  LONG count = 0;
  if (SUCCEEDED(hr) && children && SUCCEEDED(children->GetCount(&count)) && count == 0) walk = PRO_TK_EMPTY;
  // A cancel that came after the last component still ends the transfer.
  if (IsCancelled()) walk = PRO_TK_USER_ABORT;

  assemblyPart.Reset();
  record.hostPart.Reset();
  DropCollector();
  if (walk != PRO_TK_NO_ERROR && walk != PRO_TK_E_NOT_FOUND) {
    hr = walk == PRO_TK_USER_ABORT ? E_ABORT : E_FAIL;
    m_pHostModel->Reset();
  }
  return hr;
}
