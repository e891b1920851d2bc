// Quilts as sheet bodies: every active quilt that is not excluded and has
// surfaces, its vertices shared only within it; with the 2-D setting only
// quilts with surfaces in the plane z = 0, and only those surfaces.
#include "transfer/BrepVisitActions.h"
#include "transfer/BuilderCodes.h"
#include "transfer/PartDataCollector.h"

ProError PartDataCollector::CountSurface(ProSurface, ProError) {
  ++surfaceCount;
  return PRO_TK_NO_ERROR;
}

ProError PartDataCollector::CountQuiltSurface(ProSurface, ProError) {
  ++quiltSurfaceCount;
  return PRO_TK_NO_ERROR;
}

ProError PartDataCollector::CountSurfacesOfQuilt(ProQuilt quilt, ProError) {
  ProQuiltSurfaceVisit(quilt, SurfaceCountVisitAction, nullptr, this);
  return PRO_TK_NO_ERROR;
}

ProError PartDataCollector::QuiltHasSurfaces(ProQuilt quilt, ProError) {
  quiltSurfaceCount = 0;
  ProQuiltSurfaceVisit(quilt, QuiltSurfaceCountVisitAction, nullptr, this);
  return quiltSurfaceCount > 0 ? PRO_TK_NO_ERROR : PRO_TK_GENERAL_ERROR;
}

ProError PartDataCollector::FilterQuilt(ProQuilt quilt) {
  int id = 0;
  if (ProQuiltIdGet(quilt, &id) != PRO_TK_NO_ERROR) return PRO_TK_CONTINUE;
  if (excludedIds.count(id) != 0) return PRO_TK_CONTINUE;
  return FilterInactive(id, PRO_ITEM_QUILT);
}

ProError PartDataCollector::FilterCurveItem(ProGeomitem* item) {
  ProCurve curve = nullptr;
  int id = 0;
  if (ProGeomitemToCurve(item, &curve) != PRO_TK_NO_ERROR || ProCurveIdGet(curve, &id) != PRO_TK_NO_ERROR) {
    return PRO_TK_CONTINUE;
  }
  if (excludedIds.count(id) != 0) return PRO_TK_CONTINUE;
  return FilterInactive(id, PRO_ITEM_CURVE);
}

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
  if (analysis2D == 1) MeasurePlaneTolerance();
  const ProError status = ProSolidQuiltVisit(model, QuiltVisitAction, QuiltTransferVisitFilter, this);
  if (abortFlag || status == PRO_TK_BAD_INPUTS) return FailStep(E_FAIL);
  return status == PRO_TK_NO_ERROR ? S_OK : S_FALSE;
}

ProError PartDataCollector::OnQuilt(ProQuilt quilt, ProError) {
  vertexMap.clear();
  if (ProQuiltIdGet(quilt, &currentSurfaceId) != PRO_TK_NO_ERROR) return PRO_TK_NO_ERROR;
  const std::int32_t quiltId = currentSurfaceId;
  if (excludedIds.count(quiltId) != 0 || QuiltHasSurfaces(quilt, PRO_TK_NO_ERROR) != PRO_TK_NO_ERROR) {
    return PRO_TK_NO_ERROR;
  }
  const bool planar = analysis2D == 1;
  if (planar) {
    inPlaneFound = 0;
    ProQuiltSurfaceVisit(quilt, QuiltSurfaceXYPlane2VisitAction, nullptr, this);
    if (!inPlaneFound) return PRO_TK_NO_ERROR;
  }

  ComPtr<HostEntity> body;
  // A quilt whose body the host refuses is left out.
  if (FAILED(CreateSheetBody(quiltId, builder, model, body.Put())) || !body) return PRO_TK_NO_ERROR;
  const bool linked = geometryMode == 0 || geometryMode == 1;
  if (geometryMode == 0 || (!planar && linked)) quiltBodies[quiltId] = HostIdOf(body.Get());
  if (linked) builder->AddChild(body.Get(), builder_code::kBodyContext, bodyItem.Put(), builder_code::kBuilderFlag);
  if (abortFlag) {
    bodyItem.Reset();
    return PRO_TK_USER_ABORT;
  }
  const ProError status =
      ProQuiltSurfaceVisit(quilt, planar ? QuiltSurfaceXYPlaneVisitAction : SolidSurfaceVisitAction, nullptr, this);
  bodyItem.Reset();
  if (linked) builder->EndBody();
  return status;
}
