// Datum curves: each curve of the part's features (sketched curves aside)
// reaches the host as a curve body holding the curve, or one curve per
// component of a composite curve, with their end vertices. A counting pass
// tells the body transfers whether there are curves to send.
#include "transfer/DatumCurveVisitActions.h"
#include "transfer/BuilderCodes.h"
#include "transfer/HostEntityKind.h"
#include "transfer/IdStrings.h"
#include "transfer/PartDataCollector.h"
#include "transfer/ToolkitOwned.h"

namespace {

// Sketched curves belong to their sketch and are not sent.
constexpr std::u16string_view kSketchedCurve = u"Sketched Curve";
// Entity class of the facet modes' numbering.
constexpr int kCurveClass = 2;

bool IsSketchedCurve(ProFeature* feature) {
  ProName subtype{};
  return ProFeatureSubtypeGet(feature, subtype) == PRO_TK_NO_ERROR && std::u16string_view(subtype) == kSketchedCurve;
}

// A curve that only has a NURBS form is sent when that form can be made.
bool HasSendableForm(ProCurve curve, int type) {
  if (type != PRO_CURVE_NEEDS_NURBS) return true;
  CurvedataOwned nurbs;
  return ProCurveToNURBS(curve, nurbs.Put()) == PRO_TK_NO_ERROR;
}

}  // namespace

ProError CompositeCurveComponentVisitAction(ProCurve composite, ProCurve component, int index, bool flipped,
                                            ProError status, void* data) noexcept {
  try {
    return static_cast<PartDataCollector*>(data)->OnCompositeCurveComponent(composite, component, index, flipped,
                                                                           status);
  } catch (...) {
    return PRO_TK_GENERAL_ERROR;
  }
}

ProError PartDataCollector::OnCurveFeature(ProFeature* feature, ProError) {
  if (abortFlag) return PRO_TK_USER_ABORT;
  if (IsSketchedCurve(feature)) return PRO_TK_NO_ERROR;
  // A feature whose name can't be read gets the fallback name, never the
  // name of the feature before it.
  ProName name{};
  curveFeatureName = BstrHolder(ProModelitemNameGet(feature, name) == PRO_TK_NO_ERROR ? std::u16string_view(name)
                                                                                      : std::u16string_view());
  // No filter: an inactive curve, which the count passes over, is sent.
  Visited(ProFeatureGeomitemVisit(feature, PRO_ITEM_CURVE, CurveGeomItemVisitAction, nullptr, this));
  return VisitResult();
}

ProError PartDataCollector::OnFeatureCurves(ProFeature* feature, ProError) {
  if (IsSketchedCurve(feature)) return PRO_TK_NO_ERROR;
  // The count's filter passes over inactive curves, which the curve walk
  // still sends: the count only tells whether there are curves to send.
  Visited(ProFeatureGeomitemVisit(feature, PRO_ITEM_CURVE, FeatureCurveItemVisitAction, CurveItemTransferVisitFilter,
                                  this));
  return VisitResult();
}

bool PartDataCollector::IsSendableCurve(ProGeomitem* item, ProCurve& curve, int& id, int& type) {
  if (!item || item->type != PRO_ITEM_CURVE || !Got(ProGeomitemToCurve(item, &curve))) return false;
  if (analysis2D == 1 && !CurveLiesInXYPlane(curve)) return false;
  if (!Got(ProCurveIdGet(curve, &id)) || excludedIds.count(id) != 0) return false;
  return Got(ProCurveTypeGet(curve, &type));
}

// Counted are the curves the transfer sends, whatever their type: a part
// whose only curves are splines or composites still has curves to send.
ProError PartDataCollector::OnFeatureCurveItem(ProGeomitem* item, ProError) {
  ProCurve curve = nullptr;
  int id = 0, type = 0;
  if (IsSendableCurve(item, curve, id, type) && HasSendableForm(curve, type)) curveCount += 1.0;
  return VisitResult();
}

ProError PartDataCollector::TransferCurve(ProGeomitem* item, ProError) {
  if (abortFlag) return PRO_TK_USER_ABORT;
  ProCurve curve = nullptr;
  int id = 0, type = 0;
  if (!IsSendableCurve(item, curve, id, type)) return VisitResult();
  if (geometryMode != 0) RegisterEntityId(id, kCurveClass);
  if (FindHostEdge(id) || !HasSendableForm(curve, type)) return PRO_TK_NO_ERROR;
  currentCurve = curve;

  ComPtr<HostEntity> body;
  if (!Sent(builder->CreateEntity(entity_kind::kCurveBody, 0, nullptr, 0, nullptr, nullptr, body.Put())) || !body) {
    Sent(E_FAIL);
    return VisitResult();
  }
  const std::int32_t hostId = HostIdOf(body.Get());
  referenceNumbers[hostId] = ModelItemId(model);
  noBody = 0;
  std::vector<BYTE> bytes;
  if (MakeReferenceBlob(std::u16string(partKey.View()) + IdToString(id), bytes) == S_OK && !bytes.empty())
    Sent(body->SetReference(static_cast<LONG>(bytes.size()), bytes.data()));
  const std::u16string name = CurveBodyName(id);

  if (type == PRO_CURVE_COMPOSITE) {
    bodyEntity = body;
    if (Got(ProCurveCompVisit(curve, CompositeCurveComponentVisitAction, nullptr, this)))
      curveBodies[hostId] = BstrHolder(name);
  } else {
    currentCurveId = id;
    ComPtr<HostEntity> entity;
    if (Sent(CreateCurveRecord(builder, curve, entity.Put())) && entity &&
        Sent(MapCurveEndVertices(curve, entity.Get()))) {
      ComPtr<HostEntity> link;
      Sent(builder->FinishEntity(body.Get(), entity.Get(), nullptr, builder_code::kStartSense,
                                 builder_code::kCurveInBodyLink, link.Put(), builder_code::kBuilderFlag));
      curveBodies[hostId] = BstrHolder(name);
      hostEdges.try_emplace(id, entity);
    }
    curveVertexMap.clear();
  }
  bodyEntity.Reset();
  // Ended also when its curve could not be made: an open body would take in
  // whatever the builder is given next.
  Sent(builder->EndBody());
  return VisitResult();
}

std::u16string PartDataCollector::CurveBodyName(std::int32_t id) const {
  std::u16string name(curveFeatureName.View());
  const std::u16string bracketed = u"[" + IdToString(id) + u"]";
  if (mode == 2) return name.empty() ? std::u16string(shortName.View()) + bracketed : name;
  if (name.empty()) name = shortName.View();
  return name + std::u16string(instancePath.View()) + bracketed;
}

ProError PartDataCollector::OnCompositeCurveComponent(ProCurve, ProCurve component, int, bool, ProError) {
  int id = 0;
  if (!Got(ProCurveIdGet(component, &id)) || FindHostEdge(id)) return VisitResult();
  if (analysis2D == 1 && !CurveLiesInXYPlane(component)) return PRO_TK_NO_ERROR;
  currentCurve = component;
  int type = 0;
  if (!Got(ProCurveTypeGet(component, &type)) || type == PRO_CURVE_COMPOSITE) return VisitResult();
  currentCurveId = id;
  ComPtr<HostEntity> entity;
  if (!Sent(CreateCurveRecord(builder, component, entity.Put())) || !entity) return VisitResult();
  Sent(MapCurveEndVertices(component, entity.Get()));
  ComPtr<HostEntity> link;
  Sent(builder->FinishEntity(bodyEntity.Get(), entity.Get(), nullptr, builder_code::kStartSense,
                             builder_code::kCurveInBodyLink, link.Put(), builder_code::kBuilderFlag));
  hostEdges.try_emplace(id, entity);
  curveVertexMap.clear();
  return PRO_TK_NO_ERROR;
}
