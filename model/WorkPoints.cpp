/*
 * Sends a model's datum points to the host as named work-point items, each carrying a list of
 * doubles. There are two chains of TOOLKIT callbacks. One is for the root model: it carries the
 * plug-in and reads m_visitModel and m_rootModel. The other is for a component part: it carries
 * the walk record and reaches the visit model and point target through the record's plug-in. Both
 * chains share VisitPointsOfFeature to pick features and ReadDatumPoint to read each point, and
 * every callback runs its body through GuardCallback.
 */
#include "model/WorkPoints.h"

#include <optional>
#include <string>

#include "host/HostItem.h"
#include "host/HostMatrix4.h"
#include "model/ComponentWalkRecord.h"
#include "model/HostObjectCreation.h"
#include "model/HostTransform.h"
#include "model/GuardedCallback.h"
#include "platform/VariantHolder.h"
#include "plugin/CQXPlugInObject.h"

namespace {

// The points of an active datum-point feature through the item action; a
// feature without points is passed over.
ProError VisitPointsOfFeature(ProFeature* feature, ProGeomitemAction action, void* data) {
  int status = 0;
  // A feature whose status or type cannot be read, or that is not an active datum-point feature,
  // returns PRO_TK_NO_ERROR, so the feature visit goes on to the next feature.
  if (ProFeatureStatusGet(feature, &status) != PRO_TK_NO_ERROR || status != PRO_FEAT_ACTIVE) return PRO_TK_NO_ERROR;
  int type = 0;
  if (ProFeatureTypeGet(feature, &type) != PRO_TK_NO_ERROR || type != PRO_FEAT_DATUM_POINT) return PRO_TK_NO_ERROR;
  const ProError result = ProFeatureGeomitemVisit(feature, PRO_ITEM_POINT, action, nullptr, data);
  // A feature with no points answers PRO_TK_E_NOT_FOUND, which is turned into success; any other
  // status, such as a stop from the point action, passes back to the feature visit.
  return result == PRO_TK_E_NOT_FOUND ? PRO_TK_NO_ERROR : result;
}

// A datum point of the model: its position and its item name.
struct DatumPoint {
  ProVector xyz{};
  std::u16string itemName;
};
// Returns empty when the point cannot be initialized, its coordinates cannot be read, or its name
// cannot be read; every caller then skips that point.
std::optional<DatumPoint> ReadDatumPoint(ProMdl model, ProGeomitem* item) {
  DatumPoint read;
  ProPoint point = nullptr;
  if (ProPointInit(model, item->id, &point) != PRO_TK_NO_ERROR || ProPointCoordGet(point, read.xyz) != PRO_TK_NO_ERROR)
    return std::nullopt;
  ProName name{};
  if (ProModelitemNameGet(item, name) != PRO_TK_NO_ERROR) return std::nullopt;
  // The host name is the point's name with the prefix added, so a point named "PNT0" becomes
  // "WorkPoint:PNT0".
  read.itemName = u"WorkPoint:" + std::u16string(name);
  return read;
}

// A null item means the add failed or was never tried; the list is then left unattached and is
// released with its holder.
void SetListValue(HostItem* item, HostDoubleList* list) {
  if (item) item->SetValue(VariantHolder(static_cast<IDispatch*>(list)));
}

}  // namespace

ProError DatumPointFeatureVisitAction(ProFeature* feature, ProError status, void* plugIn) {
  return GuardCallback([&] { return VisitDatumPointFeature(static_cast<CQXPlugInObject*>(plugIn), feature, status); });
}

ProError VisitDatumPointFeature(CQXPlugInObject* plugIn, ProFeature* feature, ProError) {
  return VisitPointsOfFeature(feature, WorkPointVisitAction, plugIn);
}

ProError WorkPointVisitAction(ProGeomitem* item, ProError status, void* plugIn) {
  return GuardCallback([&] { return static_cast<CQXPlugInObject*>(plugIn)->TransferWorkPoint(item, status); });
}

ProError CQXPlugInObject::TransferWorkPoint(ProGeomitem* item, ProError) {
  const std::optional<DatumPoint> point = ReadDatumPoint(m_visitModel, item);
  if (!point) return PRO_TK_NO_ERROR;
  int rootType = 0;
  // The root's type picks the destination. A part root goes to the geometry target and an assembly
  // root to the current host part. For any other type, or when that destination is missing, the
  // list is built but nothing is added.
  if (ProMdlTypeGet(m_rootModel, &rootType) != PRO_TK_NO_ERROR) return PRO_TK_NO_ERROR;
  ComPtr<HostDoubleList> list;
  if (FAILED(CreateDoubleList(point->xyz, list))) return PRO_TK_NO_ERROR;
  const BstrHolder name(point->itemName);
  ComPtr<HostItem> hostItem;
  if (rootType == PRO_MDL_PART && m_pGeometryTarget) {
    m_pGeometryTarget->AddNamedSelection(kWorkPointItem, name, 0, hostItem.Put());
  } else if (rootType == PRO_MDL_ASSEMBLY && m_pCurrentHostPart) {
    // Whatever the parameter level: the assembly's host part is the one
    // place for the root's own points.
    if (FAILED(m_pCurrentHostPart->AddItem(kWorkPointItem, name, hostItem.Put(), 0))) hostItem.Reset();
  }
  SetListValue(hostItem.Get(), list.Get());
  return PRO_TK_NO_ERROR;
}

// The walk record is handed to each feature action unchanged, and the point actions take their
// plug-in from it.
ProError VisitDatumPointFeatures(ProMdl model, ComponentWalkRecord* record) {
  return ProSolidFeatVisit(model, DatumPointFeatureQueueAction, nullptr, record);
}

ProError DatumPointFeatureQueueAction(ProFeature* feature, ProError, void* record) {
  return GuardCallback([&] { return VisitPointsOfFeature(feature, WorkPointQueueAction, record); });
}

ProError WorkPointQueueAction(ProGeomitem* item, ProError, void* data) {
  return GuardCallback([&] {
    CQXPlugInObject* plugIn = static_cast<ComponentWalkRecord*>(data)->plugIn;
    const std::optional<DatumPoint> point = ReadDatumPoint(plugIn->GetVisitModel(), item);
    if (!point) return PRO_TK_NO_ERROR;
    HostPart* target = plugIn->GetPointTarget();
    // Without a point target, no point of this model can be placed, so this non-success status
    // goes back through VisitPointsOfFeature and stops the visits.
    if (!target) return PRO_TK_CONTINUE;
    ComPtr<HostMatrix4> matrix;
    double placed[3]{};
    if (FAILED(target->GetTransform(matrix.Put())) || !matrix ||
        FAILED(TransformByHostMatrix(*matrix, point->xyz, 1, placed))) {
      return PRO_TK_NO_ERROR;
    }
    // Root coordinates come first, then the part's own. Example: a point at (1, 0, 0) in a part
    // moved 10 along x gives 11, 0, 0, 1, 0, 0.
    const double values[] = {placed[0], placed[1], placed[2], point->xyz[0], point->xyz[1], point->xyz[2]};
    ComPtr<HostDoubleList> list;
    if (FAILED(CreateDoubleList(values, list))) return PRO_TK_NO_ERROR;
    ComPtr<HostItem> hostItem;
    target->AddNamedSelection(kWorkPointItem, BstrHolder(point->itemName), 0, hostItem.Put());
    SetListValue(hostItem.Get(), list.Get());
    return PRO_TK_NO_ERROR;
  });
}
