// The TOOLKIT's surface data records: made, filled and read by the caller.
#include <algorithm>
#include <cmath>

#include "creo/Surfaces.h"
#include "sim/creo/FailureInjector.h"
#include "sim/creo/GeomGuard.h"

using namespace sim;

namespace {

// Ten type codes are accepted; any other code, 0 included, makes TkSurfaceDataInit return
// PRO_TK_BAD_INPUTS.
bool IsSurfaceType(int type) {
  switch (type) {
    case PRO_SRF_PLANE:
    case PRO_SRF_CYLINDER:
    case PRO_SRF_CONE:
    case PRO_SRF_TORUS:
    case PRO_SRF_SPLINE:
    case PRO_SRF_RULED:
    case PRO_SRF_REVOLVED:
    case PRO_SRF_TABULATED_CYLINDER:
    case PRO_SRF_BSPLINE:
    case PRO_SRF_CYLINDRICAL_SPLINE:
      return true;
    default:
      return false;
  }
}

// Copies three components. A null destination is skipped, which lets callers pass null for the
// frame outputs they don't want; the source is not checked.
void Copy(const ProVector from, ProVector to) {
  if (to) std::copy(from, from + 3, to);
}

// Local frames are right-handed and orthonormal.
bool IsFrame(const ProVector e1, const ProVector e2, const ProVector e3) {
  // A null axis can never form a frame.
  if (!e1 || !e2 || !e3) return false;
  const auto dot = [](const ProVector a, const ProVector b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
  const double tolerance = 1e-9;
  // Each axis must have a squared length within 1e-9 of 1, and each pair a dot product within 1e-9
  // of 0. For example, (1,0,0), (0,1,0), (0,0,1) passes, but an e2 of (0,2,0) fails because its
  // dot with itself is 4.
  return std::abs(dot(e1, e1) - 1) < tolerance && std::abs(dot(e2, e2) - 1) < tolerance &&
         std::abs(dot(e3, e3) - 1) < tolerance && std::abs(dot(e1, e2)) < tolerance &&
         std::abs(dot(e1, e3)) < tolerance && std::abs(dot(e2, e3)) < tolerance;
}

ProError SetFrame(const ProVector e1, const ProVector e2, const ProVector e3, const ProVector origin,
                  ProSurfaceshapedata* shape) {
  // Every check runs before anything is written, so a rejected frame leaves shape as it was;
  // origin is checked only for null.
  if (!shape || !origin || !IsFrame(e1, e2, e3)) return PRO_TK_BAD_INPUTS;
  Copy(e1, shape->e1);
  Copy(e2, shape->e2);
  Copy(e3, shape->e3);
  Copy(origin, shape->origin);
  return PRO_TK_NO_ERROR;
}

// Only shape is required; each output may be null and is then skipped. The stored frame is
// returned as it is, without the IsFrame check.
ProError ReadFrame(const ProSurfaceshapedata* shape, ProVector e1, ProVector e2, ProVector e3, ProVector origin) {
  if (!shape) return PRO_TK_BAD_INPUTS;
  Copy(shape->e1, e1);
  Copy(shape->e2, e2);
  Copy(shape->e3, e3);
  Copy(shape->origin, origin);
  return PRO_TK_NO_ERROR;
}

bool IsGrid(const ProSplinesurfacedata& spline) {
  // n is the number of grid nodes, and each per-node array holds three doubles per node. With 3 u
  // and 4 v parameters, n is 12, so points, uTangents, vTangents and uvDerivatives must each hold
  // 36 values. An empty parameter list gives n = 0 and fails.
  const size_t n = spline.uParams.size() * spline.vParams.size();
  // is_sorted accepts repeated values, so the parameters only need to be non-decreasing.
  return n > 0 && spline.points.size() == 3 * n && spline.uTangents.size() == 3 * n &&
         spline.vTangents.size() == 3 * n && spline.uvDerivatives.size() == 3 * n &&
         std::is_sorted(spline.uParams.begin(), spline.uParams.end()) &&
         std::is_sorted(spline.vParams.begin(), spline.vParams.end());
}

bool IsBspline(const ProBsplinesurfacedata& b) {
  if (b.uDegree < 1 || b.vDegree < 1) return false;
  // There are knots − degree − 1 control points in each direction. The cast to long comes before
  // the subtraction, so too few knots give a negative count rather than a wrapped size_t: 2 knots
  // at degree 3 give −2, which is then rejected.
  const long nu = static_cast<long>(b.uKnots.size()) - b.uDegree - 1;
  const long nv = static_cast<long>(b.vKnots.size()) - b.vDegree - 1;
  if (nu < 1 || nv < 1) return false;
  const size_t n = static_cast<size_t>(nu * nv);
  // With degree 3 and 8 u knots (nu = 4), and degree 2 and 6 v knots (nv = 3), n is 12. The points
  // must then hold 36 values, and the weights must be either empty (non-rational) or 12 values,
  // all positive.
  return b.points.size() == 3 * n && (b.weights.empty() || b.weights.size() == n) &&
         std::is_sorted(b.uKnots.begin(), b.uKnots.end()) && std::is_sorted(b.vKnots.begin(), b.vKnots.end()) &&
         std::all_of(b.weights.begin(), b.weights.end(), [](double w) { return w > 0; });
}

}  // namespace

ProError ProSurfacedataAlloc(ProSurfacedata** data) {
  // A failure injected for this call name is returned before any work, so *data is left unwritten.
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!data) return PRO_TK_BAD_INPUTS;
    *data = new ProSurfacedata();
    return PRO_TK_NO_ERROR;
  });
}

ProError ProSurfacedataMemoryFree(ProSurfacedata* data) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!data) return PRO_TK_BAD_INPUTS;
    // Pairs with the new in ProSurfacedataAlloc; passing any other pointer here is undefined.
    delete data;
    return PRO_TK_NO_ERROR;
  });
}

ProError TkSurfaceDataInit(int type, const ProUvParam uvMin, const ProUvParam uvMax, int orientation,
                           const ProSurfaceshapedata* shape, int id, ProSurfacedata* data) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    // All checks come before the first write, so a rejected call leaves data untouched.
    if (!IsSurfaceType(type) || !uvMin || !uvMax || !shape || !data) return PRO_TK_BAD_INPUTS;
    // The orientation must be exactly one of the two constants; other values such as 0 are
    // refused.
    if (orientation != PRO_SURF_ORIENT_OUT && orientation != PRO_SURF_ORIENT_IN) return PRO_TK_BAD_INPUTS;
    data->type = type;
    std::copy(uvMin, uvMin + 2, data->uvMin);
    std::copy(uvMax, uvMax + 2, data->uvMax);
    data->orientation = orientation;
    // The shape record is stored by value, and id is stored with no check.
    data->shape = *shape;
    data->id = id;
    return PRO_TK_NO_ERROR;
  });
}

ProError TkSurfaceDataGet(const ProSurfacedata* data, ProUvParam uvMin, ProUvParam uvMax, int* orientation,
                          ProSurfaceshapedata* shape) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!data) return PRO_TK_BAD_INPUTS;
    // Only data is required; each output is optional and skipped when null.
    if (uvMin) std::copy(data->uvMin, data->uvMin + 2, uvMin);
    if (uvMax) std::copy(data->uvMax, data->uvMax + 2, uvMax);
    if (orientation) *orientation = data->orientation;
    if (shape) *shape = data->shape;
    return PRO_TK_NO_ERROR;
  });
}

ProError TkPlaneDataGet(const ProSurfaceshapedata* shape, ProVector e1, ProVector e2, ProVector e3, ProVector origin) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    // A plane exposes its local frame and nothing else.
    return ReadFrame(shape, e1, e2, e3, origin);
  });
}

ProError TkCylinderDataGet(const ProSurfaceshapedata* shape, ProVector e1, ProVector e2, ProVector e3,
                           ProVector origin, double* radius) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    // A null shape returns here, before shape->radius is read.
    if (ProError status = ReadFrame(shape, e1, e2, e3, origin)) return status;
    if (radius) *radius = shape->radius;
    return PRO_TK_NO_ERROR;
  });
}

ProError TkConeDataGet(const ProSurfaceshapedata* shape, ProVector e1, ProVector e2, ProVector e3, ProVector origin,
                       double* alpha) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (ProError status = ReadFrame(shape, e1, e2, e3, origin)) return status;
    // Of the shape's values, only the cone angle is read back here.
    if (alpha) *alpha = shape->alpha;
    return PRO_TK_NO_ERROR;
  });
}

ProError TkTorusDataGet(const ProSurfaceshapedata* shape, ProVector e1, ProVector e2, ProVector e3, ProVector origin,
                        double* radius1, double* radius2) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (ProError status = ReadFrame(shape, e1, e2, e3, origin)) return status;
    // A torus reads back both radii, each optional.
    if (radius1) *radius1 = shape->radius1;
    if (radius2) *radius2 = shape->radius2;
    return PRO_TK_NO_ERROR;
  });
}

ProError ProSplinesrfdataInit(const ProSplinesurfacedata* spline, ProSurfaceshapedata* shape) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    // The grid is validated before the copy, so a bad grid leaves shape unchanged; no frame is
    // set.
    if (!spline || !shape || !IsGrid(*spline)) return PRO_TK_BAD_INPUTS;
    shape->spline = *spline;
    return PRO_TK_NO_ERROR;
  });
}

ProError ProBsplinesrfdataInit(const ProBsplinesurfacedata* bspline, ProSurfaceshapedata* shape) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    // As with the spline grid, the knot and weight checks run before anything is stored.
    if (!bspline || !shape || !IsBspline(*bspline)) return PRO_TK_BAD_INPUTS;
    shape->bspline = *bspline;
    return PRO_TK_NO_ERROR;
  });
}

ProError TkRuledSurfaceDataInit(const ProVector e1, const ProVector e2, const ProVector e3, const ProVector origin,
                                const ProCurvedata* curve1, const ProCurvedata* curve2, ProSurfaceshapedata* shape) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    // The curves are checked first, and SetFrame then validates the frame before writing it, so
    // any rejection leaves shape untouched.
    if (!curve1 || !curve2) return PRO_TK_BAD_INPUTS;
    if (ProError status = SetFrame(e1, e2, e3, origin, shape)) return status;
    shape->curve1 = *curve1;
    shape->curve2 = *curve2;
    return PRO_TK_NO_ERROR;
  });
}

ProError TkRevolvedSurfaceDataInit(const ProVector e1, const ProVector e2, const ProVector e3,
                                   const ProVector origin, const ProCurvedata* profile, ProSurfaceshapedata* shape) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!profile) return PRO_TK_BAD_INPUTS;
    if (ProError status = SetFrame(e1, e2, e3, origin, shape)) return status;
    // The profile is stored in the curve1 slot.
    shape->curve1 = *profile;
    return PRO_TK_NO_ERROR;
  });
}

ProError TkCylSplineSurfaceDataInit(const ProVector e1, const ProVector e2, const ProVector e3,
                                    const ProVector origin, const ProSplinesurfacedata* spline,
                                    ProSurfaceshapedata* shape) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    // The grid is checked before SetFrame, so a bad grid never writes the frame.
    if (!spline || !IsGrid(*spline)) return PRO_TK_BAD_INPUTS;
    if (ProError status = SetFrame(e1, e2, e3, origin, shape)) return status;
    shape->spline = *spline;
    return PRO_TK_NO_ERROR;
  });
}

ProError TkTabulatedCylinderDataInit(const ProVector e1, const ProVector e2, const ProVector e3,
                                     const ProVector origin, const ProCurvedata* directrix,
                                     ProSurfaceshapedata* shape) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!directrix) return PRO_TK_BAD_INPUTS;
    if (ProError status = SetFrame(e1, e2, e3, origin, shape)) return status;
    // The directrix also goes into curve1, the same slot that revolved surfaces use for their
    // profile.
    shape->curve1 = *directrix;
    return PRO_TK_NO_ERROR;
  });
}
