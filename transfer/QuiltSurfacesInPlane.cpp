// The 2-D transfer: a quilt surface is sent only when its extent lies in the
// plane z = 0, within a tolerance of the part's size. A component's surfaces
// are judged where the component is placed: the plane is the assembly's.
#include <cmath>

#include "creo/Geometry.h"
#include "model/HostTransform.h"
#include "plugin/CQXPlugInObject.h"
#include "transfer/PartDataCollector.h"

namespace {

// Relative to the diagonal of the part's outline.
constexpr double kPlaneTolerance = 1e-5;
// Without an outline a placed surface must lie at z = 0 to within this.
constexpr double kPlacedPlaneTolerance = 1e-19;

}  // namespace

HRESULT PartDataCollector::PreparePlaneTest() {
  xyPlaneTolerance.reset();
  xyPlanePlacement.Reset();
  // A part read by itself (mode 2) and the assembly's own bodies stand in
  // the root already.
  if (mode != 2 && isAssembly == 0) {
    if (!plugIn) return E_FAIL;
    const HRESULT hr = plugIn->ComponentTransform(model, xyPlanePlacement.Put());
    if (FAILED(hr)) return hr;
    if (!xyPlanePlacement) return E_FAIL;
  }
  ProMatrix identity{};
  for (int i = 0; i < 4; ++i) identity[i][i] = 1;
  const int excluded[] = {PRO_OUTLINE_EXCLUDE_DATUM_PLANE, PRO_OUTLINE_EXCLUDE_DATUM_AXIS,
                          PRO_OUTLINE_EXCLUDE_DATUM_POINT, PRO_OUTLINE_EXCLUDE_DATUM_CSYS};
  ProOutline outline;
  if (ProSolidOutlineCompute(model, identity, excluded, 4, outline) != PRO_TK_NO_ERROR) return S_OK;
  double low[3] = {outline[0][0], outline[0][1], outline[0][2]};
  double high[3] = {outline[1][0], outline[1][1], outline[1][2]};
  if (xyPlanePlacement) {
    HRESULT hr = TransformByHostMatrix(*xyPlanePlacement, outline[0], 1, low);
    if (SUCCEEDED(hr)) hr = TransformByHostMatrix(*xyPlanePlacement, outline[1], 1, high);
    if (FAILED(hr)) {
      xyPlanePlacement.Reset();
      return hr;
    }
  }
  xyPlaneTolerance = kPlaneTolerance * std::hypot(high[0] - low[0], high[1] - low[1], high[2] - low[2]);
  return S_OK;
}

bool PartDataCollector::SurfaceLiesInXYPlane(ProSurface surface) {
  ProGeomitemdata* data = nullptr;
  if (ProSurfaceDataGet(surface, &data) != PRO_TK_NO_ERROR || !data) return false;
  if (!data->surface) {
    ProGeomitemdataFree(&data);
    return false;
  }
  // The two corners of the surface's extent.
  double a[3] = {data->surface->xyzMin[0], data->surface->xyzMin[1], data->surface->xyzMin[2]};
  double b[3] = {data->surface->xyzMax[0], data->surface->xyzMax[1], data->surface->xyzMax[2]};
  ProGeomitemdataFree(&data);
  // A surface that can't be placed can't be judged: noted as lost.
  if (xyPlanePlacement && (!Sent(TransformByHostMatrix(*xyPlanePlacement, a, 1, a)) ||
                           !Sent(TransformByHostMatrix(*xyPlanePlacement, b, 1, b)))) {
    return false;
  }
  if (xyPlaneTolerance) return std::abs(a[2]) <= *xyPlaneTolerance && std::abs(b[2]) <= *xyPlaneTolerance;
  // Without an outline only z = 0 passes: exactly in the part's own
  // coordinates; placed, both corners at one height below 1e-19.
  if (xyPlanePlacement) return a[2] == b[2] && std::abs(a[2]) < kPlacedPlaneTolerance;
  return a[2] == 0 && b[2] == 0;
}

ProError PartDataCollector::OnQuiltSurfaceInXYPlane(ProSurface surface, ProError status) {
  if (!SurfaceLiesInXYPlane(surface)) return VisitResult();
  return OnSolidSurface(surface, status);
}

ProError PartDataCollector::OnQuiltSurfaceInXYPlane2(ProSurface surface, ProError) {
  if (!SurfaceLiesInXYPlane(surface)) return VisitResult();
  inPlaneFound = 1;
  return PRO_TK_ABORT;
}
