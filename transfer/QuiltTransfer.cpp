// Quilts as sheet bodies: every active quilt that is not excluded and has
// surfaces, its vertices shared only within it; with the 2-D setting only
// quilts with surfaces in the plane z = 0, and only those surfaces.
#include "transfer/BrepVisitActions.h"
#include "transfer/BuilderCodes.h"
#include "transfer/PartDataCollector.h"

// surfaceCount is never reset here, so it sums over every visit that reaches this action.
ProError PartDataCollector::CountSurface(ProSurface, ProError) {
  ++surfaceCount;
  return PRO_TK_NO_ERROR;
}

ProError PartDataCollector::CountQuiltSurface(ProSurface, ProError) {
  ++quiltSurfaceCount;
  return PRO_TK_NO_ERROR;
}

ProError PartDataCollector::CountSurfacesOfQuilt(ProQuilt quilt, ProError) {
  Visited(ProQuiltSurfaceVisit(quilt, SurfaceCountVisitAction, nullptr, this));
  return VisitResult();
}

// The count is cleared first so that it holds only this quilt's surfaces; PRO_TK_GENERAL_ERROR for
// an empty quilt makes OnQuilt skip it.
ProError PartDataCollector::QuiltHasSurfaces(ProQuilt quilt, ProError) {
  quiltSurfaceCount = 0;
  Visited(ProQuiltSurfaceVisit(quilt, QuiltSurfaceCountVisitAction, nullptr, this));
  return quiltSurfaceCount > 0 ? PRO_TK_NO_ERROR : PRO_TK_GENERAL_ERROR;
}

// PRO_TK_CONTINUE leaves the quilt out of the visit; otherwise FilterInactive decides.
ProError PartDataCollector::FilterQuilt(ProQuilt quilt) {
  int id = 0;
  // A quilt that can't be told apart would be left out: noted as lost.
  if (!Got(ProQuiltIdGet(quilt, &id))) return PRO_TK_CONTINUE;
  if (excludedIds.count(id) != 0) return PRO_TK_CONTINUE;
  return FilterInactive(id, PRO_ITEM_QUILT);
}

ProError PartDataCollector::FilterCurveItem(ProGeomitem* item) {
  ProCurve curve = nullptr;
  int id = 0;
  if (!Got(ProGeomitemToCurve(item, &curve)) || !Got(ProCurveIdGet(curve, &id))) return PRO_TK_CONTINUE;
  if (excludedIds.count(id) != 0) return PRO_TK_CONTINUE;
  return FilterInactive(id, PRO_ITEM_CURVE);
}

// A failed init or inactivity query returns that status itself; only an inactive item gives
// PRO_TK_CONTINUE, and an active one PRO_TK_NO_ERROR.
ProError PartDataCollector::FilterInactive(int id, int itemType) const {
  ProModelitem item;
  if (const ProError status = ProModelitemInit(model, id, itemType, &item)) return status;
  bool inactive = false;
  if (const ProError status = ProGeomitemIsInactive(&item, &inactive)) return status;
  return inactive ? PRO_TK_CONTINUE : PRO_TK_NO_ERROR;
}

HRESULT PartDataCollector::TransferQuilts(HostGeometryBuilder* target) {
  if (abortFlag) return E_ABORT;
  if (!model) return E_FAIL;
  builder = target;
  surfacesDone = 0;
  quiltBodies.clear();
  // The tolerance and placement must be set before any quilt is judged against the plane.
  if (analysis2D == 1 && !Sent(PreparePlaneTest())) return FailLost();
  const ProError status = ProSolidQuiltVisit(model, QuiltVisitAction, QuiltTransferVisitFilter, this);
  // The placement serves this visit only, so later work does not transform by it.
  xyPlanePlacement.Reset();
  // A quilt left out would be a sheet body missing from the part.
  if (abortFlag || FAILED(lostEntity)) return FailLost();
  // PRO_TK_E_NOT_FOUND means the part had no quilt to visit, which is not a failure.
  if (status != PRO_TK_NO_ERROR && status != PRO_TK_E_NOT_FOUND) return FailVisit(status);
  return S_OK;
}

ProError PartDataCollector::OnQuilt(ProQuilt quilt, ProError) {
  // A quilt's vertices are its own.
  EmptyLookupMap(vertexMap);
  if (!Got(ProQuiltIdGet(quilt, &currentSurfaceId))) return VisitResult();
  // quiltId keeps this quilt's id for the body and map even if currentSurfaceId is set again
  // during the surface visits.
  const std::int32_t quiltId = currentSurfaceId;
  if (excludedIds.count(quiltId) != 0 || QuiltHasSurfaces(quilt, PRO_TK_NO_ERROR) != PRO_TK_NO_ERROR) {
    return VisitResult();
  }
  const bool planar = analysis2D == 1;
  if (planar) {
    inPlaneFound = 0;
    const ProError probe = ProQuiltSurfaceVisit(quilt, QuiltSurfaceXYPlane2VisitAction, nullptr, this);
    // The probe stops at the first surface in the plane with PRO_TK_ABORT, so that status and
    // PRO_TK_E_NOT_FOUND are expected; only other statuses are noted.
    if (probe != PRO_TK_NO_ERROR && probe != PRO_TK_E_NOT_FOUND && probe != PRO_TK_ABORT) Got(probe);
    if (!inPlaneFound) return VisitResult();
  }

  ComPtr<HostEntity> body;
  if (!Sent(CreateSheetBody(quiltId, builder, model, body.Put())) || !body) {
    // A body reported as made but null still counts as a failed send.
    Sent(E_FAIL);
    return VisitResult();
  }
  const bool linked = geometryMode == 0 || geometryMode == 1;
  // Mode 0 always records the quilt; mode 1 records it only outside the 2-D transfer. For example,
  // geometryMode 1 with analysis2D 1 adds the body but does not map it.
  if (geometryMode == 0 || (!planar && linked)) quiltBodies[quiltId] = HostIdOf(body.Get());
  if (linked) Sent(builder->AddChild(body.Get(), builder_code::kBodyContext, bodyItem.Put(), builder_code::kBuilderFlag));
  // After any failed send the surfaces are not visited and bodyItem is dropped.
  if (VisitResult() != PRO_TK_NO_ERROR) {
    bodyItem.Reset();
    return VisitResult();
  }
  const ProError status =
      ProQuiltSurfaceVisit(quilt, planar ? QuiltSurfaceXYPlaneVisitAction : SolidSurfaceVisitAction, nullptr, this);
  // bodyItem is released and the body ended only after its surfaces are sent.
  bodyItem.Reset();
  if (linked) Sent(builder->EndBody());
  Visited(status);
  return VisitResult();
}
