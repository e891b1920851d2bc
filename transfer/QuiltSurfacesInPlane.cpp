// The 2-D transfer: a quilt surface is sent only when its extent lies in the
// plane z = 0, within a tolerance of the part's size.
#include <cmath>

#include "creo/Geometry.h"
#include "transfer/PartDataCollector.h"

namespace {

// Relative to the diagonal of the part's outline.
constexpr double kPlaneTolerance = 1e-5;

}  // namespace

void PartDataCollector::MeasurePlaneTolerance() {
  xyPlaneTolerance.reset();
  ProMatrix identity{};
  for (int i = 0; i < 4; ++i) identity[i][i] = 1;
  const int excluded[] = {PRO_OUTLINE_EXCLUDE_DATUM_PLANE, PRO_OUTLINE_EXCLUDE_DATUM_AXIS,
                          PRO_OUTLINE_EXCLUDE_DATUM_POINT, PRO_OUTLINE_EXCLUDE_DATUM_CSYS};
  ProOutline outline;
  if (ProSolidOutlineCompute(model, identity, excluded, 4, outline) != PRO_TK_NO_ERROR) return;
  xyPlaneTolerance = kPlaneTolerance * std::hypot(outline[1][0] - outline[0][0], outline[1][1] - outline[0][1],
                                                  outline[1][2] - outline[0][2]);
}

bool PartDataCollector::SurfaceLiesInXYPlane(ProSurface surface) {
  ProGeomitemdata* data = nullptr;
  if (ProSurfaceDataGet(surface, &data) != PRO_TK_NO_ERROR || !data) return false;
  bool inPlane = false;
  if (data->surface) {
    const double a = data->surface->xyzMin[2];
    const double b = data->surface->xyzMax[2];
    // Without an outline only exactly zero passes.
    inPlane = xyPlaneTolerance ? std::abs(a) <= *xyPlaneTolerance && std::abs(b) <= *xyPlaneTolerance
                               : a == 0 && b == 0;
  }
  ProGeomitemdataFree(&data);
  return inPlane;
}

ProError PartDataCollector::OnQuiltSurfaceInXYPlane(ProSurface surface, ProError status) {
  if (!SurfaceLiesInXYPlane(surface)) return PRO_TK_NO_ERROR;
  return OnSolidSurface(surface, status);
}

ProError PartDataCollector::OnQuiltSurfaceInXYPlane2(ProSurface surface, ProError) {
  if (!SurfaceLiesInXYPlane(surface)) return PRO_TK_NO_ERROR;
  inPlaneFound = 1;
  return PRO_TK_ABORT;
}
