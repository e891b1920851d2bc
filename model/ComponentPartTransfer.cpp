// A component's part into the host: read from the CAD program, shared with
// an earlier instance of the same part, or passed as unchanged; then the
// component's transform, units, materials, coordinate systems, name, mass
// properties, named selections, body names and fingerprint.
#include <algorithm>
#include <string>

#include "host/HostItem.h"
#include "host/HostItemList.h"
#include "model/ComponentPart.h"
#include "model/ComponentQueue.h"
#include "model/HostTransform.h"
#include "model/PartFingerprint.h"
#include "model/PartTransferSteps.h"
#include "platform/TextConversion.h"
#include "plugin/CQXPlugInObject.h"
#include "plugin/MessageKeys.h"

namespace {

constexpr int kBodyNameItem = 11;

// Whether an assembly cut intersects the component of that path: the same
// model and the same ids.
bool IsCutByAssemblyFeature(const ProAsmcomppath& path, CQXPlugInObject& plugIn) {
  const auto& records = *plugIn.GetComponentRecords();
  return std::any_of(records.begin(), records.end(), [&](const ComponentRecord& record) {
    return record.path.owner == path.owner && record.path.tableNum == path.tableNum &&
           std::equal(path.compIdTable, path.compIdTable + path.tableNum, record.path.compIdTable);
  });
}

// A component read on its own, never shared nor passed as unchanged.
bool IsInstanceSpecific(ProMdl model, const ProAsmcomppath& path, bool pathRead, CQXPlugInObject& plugIn) {
  if (pathRead && IsCutByAssemblyFeature(path, plugIn)) return true;
  bool variant = false;
  return ProMdlIsVariantfeatMdl(model, &variant) == PRO_TK_NO_ERROR && variant;
}

// The host part made by an attach: its failure as it is, and E_FAIL for a
// host that answers success without a part.
HRESULT Attached(HRESULT hr, HostPart* const* part) {
  if (FAILED(hr)) return hr;
  return *part ? S_OK : E_FAIL;
}

// The part's bodies into the builder by the geometry mode; S_OK with
// nothing read in mode 3 (and any other mode).
HRESULT ReadBodies(PartDataCollector& context, CQXPlugInObject& plugIn, HostGeometryBuilder* builder) {
  const int kinds = plugIn.GetBodyKindFlags();
  const int choice = plugIn.GetMixedBodyChoice();
  switch (plugIn.GetGeometryMode()) {
    case 0:
      return context.TransferPartBodies(builder, kinds, choice);
    case 1:
      return context.TransferFacetedSurfaces(builder, kinds, choice, 1);
    case 2:
      return context.TransferFacetedPart(builder, kinds, choice, 1);
    default:
      return S_OK;
  }
}

// The named selections of a further instance from a selection pass over
// its part, when they are asked for. The pass's bodies stay in a builder no
// part takes: the instance's body names are the earlier instance's copies.
HRESULT CollectInstanceSelections(PartDataCollector& context, CQXPlugInObject& plugIn, HostGeometryBuilder* builder) {
  const int itemNames = plugIn.GetItemNameSelections();
  const int layers = plugIn.GetLayerSelections();
  if (itemNames != 0 || layers == 1) context.SetLoopMode(1);
  const HRESULT hr = itemNames == 1 || layers == 1 ? ReadBodies(context, plugIn, builder) : S_OK;
  context.SetLoopMode(0);
  context.GetBodyList1()->clear();
  context.GetBodyList3()->clear();
  if (plugIn.IsCancelled()) return E_ABORT;
  return FAILED(hr) ? hr : S_OK;
}

// A further instance of a part already read: the earlier instance's
// geometry and copies of its body names. What the instance needs is read
// before its host part is made, so an instance whose selection pass fails
// gets none rather than one left unplaced.
HRESULT ShareEarlierInstance(HostPart& earlier, PartDataCollector& context, HostModel& hostModel,
                             CQXPlugInObject& plugIn, HostAssemblyPart* parent, HostGeometryBuilder* builder,
                             HostPart** part) {
  ComPtr<HostItemList> names;
  const bool listed = SUCCEEDED(earlier.GetItems(kBodyNameItem, names.Put())) && names;
  if (listed) {
    if (const HRESULT hr = CollectInstanceSelections(context, plugIn, builder); FAILED(hr)) return hr;
  }
  if (const HRESULT hr = Attached(hostModel.AttachSharedGeometry(parent, &earlier, part), part); FAILED(hr))
    return hr;
  if (!listed) return S_OK;
  LONG count = 0;
  names->GetCount(&count);
  for (LONG i = 1; i <= count; ++i) {
    ComPtr<HostItem> item;
    if (FAILED(names->GetItem(i, item.Put())) || !item) continue;
    ComPtr<HostItem> copy;
    (*part)->AddItemCopy(item.Get(), copy.Put());
  }
  return S_OK;
}

// One part more done; the parts total counts as 1 at least, and the base
// percent never passes 100.
void CountPartDone(CQXPlugInObject& plugIn) {
  plugIn.IncrementPartsDone();
  const unsigned int total = std::max(plugIn.GetPartsTotal(), 1u);
  plugIn.SetBasePercent(std::min(plugIn.GetPartsDone() * 100 / total, 100u));
}

// The fingerprint of the model: its area is the computed surface area, or
// the sum of its quilts' when that is 0.
void SetFingerprint(HostPart& part, ProMdl model, const MassProperties& massProperties, CQXPlugInObject& plugIn) {
  const double area = massProperties && massProperties->surfaceArea != 0 ? massProperties->surfaceArea
                                                                         : plugIn.QuiltArea(model);
  std::u16string fingerprint;
  if (PartFingerprint(model, &fingerprint, area) == PRO_TK_NO_ERROR) part.SetFingerprint(BstrHolder(fingerprint));
}

void SetPhase(CQXPlugInObject& plugIn, std::u16string_view name) {
  BstrHolder phase = plugIn.MessageText(keys::kProcessPart);
  phase.Append(name);
  plugIn.SetPhaseMessage(phase.Detach());
}

}  // namespace

HRESULT TransferPart(ProMdl model, std::u16string_view name, PartDataCollector* context, HostModel* hostModel,
                     CQXPlugInObject* plugIn, HostAssemblyPart* parent, HostPart** part, int unchanged,
                     const MassProperties& massProperties) {
  if (!part) return E_POINTER;
  *part = nullptr;
  if (!context || !hostModel || !plugIn) return E_POINTER;
  if (plugIn->IsCancelled()) return E_ABORT;

  int type = 0;
  ProMdlTypeGet(model, &type);
  const int unitSystem = plugIn->GetUnitSystemIndex();
  const bool unitsDiffer = CheckUnitSystem(model, unitSystem, plugIn) == 1;
  if (unitsDiffer) plugIn->ReportWarning(name, keys::kUnits);

  ComPtr<HostGeometryBuilder> builder;
  if (FAILED(CreateGeometryBuilder(builder))) return E_FAIL;
  ProMatrix transform;
  MakeIdentityMatrix(transform);
  SetPhase(*plugIn, name);

  const std::u16string entry = ComponentQueue().Front();
  ProAsmcomppath path{};
  const bool pathRead = SUCCEEDED(plugIn->ComponentPathFromName(platform::ToUtf8(entry), platform::ToUtf8(name), &path));
  // The component's own model and placement, read before any host part is
  // made: a component that can't be placed gets none.
  ProMdl pathModel = nullptr;
  if (!pathRead || ProAsmcomppathMdlGet(&path, &pathModel) != PRO_TK_NO_ERROR ||
      ProAsmcomppathTrfGet(&path, true, transform) != PRO_TK_NO_ERROR) {
    return E_FAIL;
  }
  auto& namedParts = *plugIn->GetNamedPartMap();
  const auto earlier = namedParts.find(std::u16string(name));
  const bool instanceSpecific = IsInstanceSpecific(model, path, pathRead, *plugIn);
  // An instance read on its own is never taken as unchanged.
  if (instanceSpecific) unchanged = 0;

  HRESULT hr = S_OK;
  if (unchanged != 0) {
    if (plugIn->GetTransferFlag() == 0) {
      plugIn->ReportWarning(u"", keys::kPartSmart);
      plugIn->SetTransferFlag();
    }
    if (FAILED(hr = Attached(hostModel->AttachGeometry(parent, nullptr, part), part))) return hr;
    plugIn->SetNoValidBodyFlag(0);
  } else if (!instanceSpecific && earlier != namedParts.end() && plugIn->GetShareInstanceGeometry() != 0 &&
             type != PRO_MDL_ASSEMBLY) {
    const ComPtr<HostPart> first = earlier->second;
    if (FAILED(hr = ShareEarlierInstance(*first.Get(), *context, *hostModel, *plugIn, parent, builder.Get(), part)))
      return hr;
  } else {
    context->SetTransferOption(plugIn->GetGeometryMode());
    const int geometryMode = plugIn->GetGeometryMode();
    const bool readsBodies = geometryMode >= 0 && geometryMode <= 2;
    if (readsBodies) {
      hr = ReadBodies(*context, *plugIn, builder.Get());
      // A cancel that came while the last body was sent ends the part too.
      if (plugIn->IsCancelled()) return E_ABORT;
      if (FAILED(hr) || hr == S_FALSE) return hr;
      if (context->GetResultFlag() != 0) return S_FALSE;
    }
    if (FAILED(hr = Attached(hostModel->AttachGeometry(parent, builder.Get(), part), part))) return hr;
    if (!readsBodies || context->GetResultFlag() == 0) plugIn->SetNoValidBodyFlag(0);
    if (!instanceSpecific && type == PRO_MDL_PART) namedParts.emplace(std::u16string(name), *part);
    if (plugIn->GetParameterLevel() > 0) plugIn->SetGeometryTarget(*part);
  }
  HostPart& made = **part;

  ComPtr<HostMatrix4> matrix;
  CreateHostTransform(&made, transform, model, unitSystem, matrix.Put(), plugIn, false);
  if (plugIn->GetTransferMaterials() == 1) plugIn->ReadMaterials(&made);
  if (plugIn->GetTransferCoordinateSystems() == 1) {
    plugIn->SetPointTarget(&made);
    plugIn->VisitCoordinateSystems();
    plugIn->SetPointTarget(nullptr);
  }
  context->NameHostPart(&made, parent, 0);
  if (massProperties) SendMassProperties(made, matrix.Get(), *massProperties, !unitsDiffer);
  if (plugIn->GetItemNameSelections() != 0 || plugIn->GetLayerSelections() != 0)
    context->WriteNamedSelections(&made);
  AddQuiltAndCurveBodyNames(made, entry, *context->GetBodyList1(), *context->GetBodyList3());
  if (plugIn->GetGeometryMode() == 0 && !instanceSpecific) SetFingerprint(made, pathModel, massProperties, *plugIn);
  CountPartDone(*plugIn);
  return S_OK;
}

HRESULT TransferPartInstance(ProMdl model, std::u16string_view modelName, PartDataCollector* context,
                             HostModel* hostModel, CQXPlugInObject* plugIn, HostAssemblyPart* parent, HostPart** part,
                             const MassProperties& massProperties) {
  if (!part) return E_POINTER;
  *part = nullptr;
  if (!context || !hostModel || !plugIn) return E_POINTER;
  if (plugIn->IsCancelled()) return E_ABORT;
  ComPtr<HostGeometryBuilder> builder;
  if (FAILED(CreateGeometryBuilder(builder))) return E_FAIL;
  ProMatrix transform;
  MakeIdentityMatrix(transform);
  SetPhase(*plugIn, modelName);

  const int kinds = plugIn->GetBodyKindFlags();
  const int choice = plugIn->GetMixedBodyChoice();
  HRESULT hr = S_OK;
  switch (plugIn->GetGeometryMode()) {
    case 0:
      context->SetTransferOption(0);
      hr = context->TransferPartBodies(builder.Get(), kinds, choice);
      break;
    case 1:
      // The root's own bodies are exact geometry in this mode too.
      context->SetTransferOption(0);
      hr = context->TransferPartBodies(builder.Get(), kinds, choice);
      context->SetTransferOption(1);
      break;
    case 2:
      hr = context->TransferFacetedPart(builder.Get(), kinds, choice, 1);
      break;
    default:
      break;
  }
  if (hr == E_ABORT || plugIn->IsCancelled()) return E_ABORT;
  // A body step that failed before it sent anything still failed.
  if (FAILED(hr) || hr == S_FALSE) return hr;
  if (context->GetResultFlag() != 0) return S_FALSE;
  plugIn->SetNoValidBodyFlag(0);
  if (FAILED(hr = Attached(hostModel->AttachGeometry(parent, builder.Get(), part), part))) return hr;
  HostPart& made = **part;

  ComPtr<HostMatrix4> matrix;
  CreateHostTransform(&made, transform, model, plugIn->GetUnitSystemIndex(), matrix.Put(), plugIn, false);
  if (plugIn->GetTransferMaterials() == 1) plugIn->ReadMaterials(&made);
  // The root's coordinate systems are sent once, by the assembly's own step.
  if (plugIn->GetLayerSelections() == 1) context->VisitLayers(model);
  context->facePieces.clear();
  context->NameHostPart(&made, parent, 1);
  AddQuiltAndCurveBodyNames(made, modelName, *context->GetBodyList1(), *context->GetBodyList3());
  if (massProperties) SendMassProperties(made, matrix.Get(), *massProperties, true);
  if (plugIn->GetGeometryMode() == 0) SetFingerprint(made, model, massProperties, *plugIn);
  if (plugIn->GetItemNameSelections() != 0 || plugIn->GetLayerSelections() == 1) context->WriteNamedSelections(&made);
  CountPartDone(*plugIn);
  return S_OK;
}
