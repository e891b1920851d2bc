// The NURBS face record: every surface that is not analytic, sent as its
// B-spline data or its NURBS form.
#include <cmath>
#include <limits>

#include "creo/Toolkit.h"
#include "plugin/CQXPlugInObject.h"
#include "transfer/AnalyticSurface.h"
#include "transfer/HostEntityKind.h"
#include "transfer/PartDataCollector.h"
#include "transfer/SendRecord.h"
#include "transfer/TaskArray.h"
#include "transfer/ToolkitOwned.h"

namespace {

constexpr int kSecondFormSetting = 2;
constexpr double kKnotTolerance = 1e-6;

// The shape rebuilt with the TOOLKIT's initialiser of its type; the shape as
// given for another type or when the initialiser refuses it.
ProSurfaceshapedata Rebuilt(int type, const ProSurfaceshapedata& given) {
  ProSurfaceshapedata copy;
  ProError status = PRO_TK_GENERAL_ERROR;
  switch (type) {
    case PRO_SRF_SPLINE:
      status = ProSplinesrfdataInit(&given.spline, &copy);
      break;
    case PRO_SRF_BSPLINE:
      status = ProBsplinesrfdataInit(&given.bspline, &copy);
      break;
    case PRO_SRF_RULED:
      status = TkRuledSurfaceDataInit(given.e1, given.e2, given.e3, given.origin, &given.curve1, &given.curve2, &copy);
      break;
    case PRO_SRF_REVOLVED:
      status = TkRevolvedSurfaceDataInit(given.e1, given.e2, given.e3, given.origin, &given.curve1, &copy);
      break;
    case PRO_SRF_CYLINDRICAL_SPLINE:
      status = TkCylSplineSurfaceDataInit(given.e1, given.e2, given.e3, given.origin, &given.spline, &copy);
      break;
    case PRO_SRF_TABULATED_CYLINDER:
      status = TkTabulatedCylinderDataInit(given.e1, given.e2, given.e3, given.origin, &given.curve1, &copy);
      break;
    default:
      break;
  }
  return status == PRO_TK_NO_ERROR ? copy : given;
}

// The control-point counts the knots give, when the arrays hold exactly that
// many points (and weights, when there are any) and no weight is 0: a record
// built from anything else would read past the arrays or divide by 0.
struct PoleGrid {
  std::size_t nu = 0, nv = 0;
};
bool PolesOf(const ProBsplinesurfacedata& b, PoleGrid& grid) {
  if (b.uDegree < 1 || b.vDegree < 1) return false;
  const long nu = static_cast<long>(b.uKnots.size()) - b.uDegree - 1;
  const long nv = static_cast<long>(b.vKnots.size()) - b.vDegree - 1;
  if (nu < 1 || nv < 1) return false;
  const std::size_t n = static_cast<std::size_t>(nu) * static_cast<std::size_t>(nv);
  if (b.points.size() / 3 != n || b.points.size() % 3 != 0) return false;
  if (!b.weights.empty() && b.weights.size() != n) return false;
  for (double w : b.weights)
    if (!std::isfinite(w) || w == 0) return false;
  grid = {static_cast<std::size_t>(nu), static_cast<std::size_t>(nv)};
  return true;
}

// The knots run beyond the face's box on some side (a trimmed B-spline).
bool KnotsReachBeyond(const ProBsplinesurfacedata& b, const ProUvParam uvMin, const ProUvParam uvMax) {
  if (b.uKnots.empty() || b.vKnots.empty()) return false;
  return b.uKnots.back() > uvMax[0] || b.vKnots.back() > uvMax[1] || b.uKnots.front() < uvMin[0] ||
         b.vKnots.front() < uvMin[1];
}

}  // namespace

int PartDataCollector::TransferSplineFace(HostGeometryBuilder* target, ProSurface surface, HostEntity** face) {
  if (IsAnalyticSurface(currentSurfaceType)) return 0;
  GeomitemdataOwned data;
  SurfacedataRecordOwned record;
  if (ProSurfaceDataGet(currentSurface, data.Put()) != PRO_TK_NO_ERROR || !data || !data->surface ||
      ProSurfacedataAlloc(record.Put()) != PRO_TK_NO_ERROR || !record)
    return 0;
  const ProSurfacedata& given = *data->surface;
  const ProSurfaceshapedata shape = Rebuilt(currentSurfaceType, given.shape);
  ProUvParam uvMin{}, uvMax{};
  if (TkSurfaceDataInit(currentSurfaceType, given.uvMin, given.uvMax, given.orientation, &shape, currentSurfaceId,
                        record.Get()) != PRO_TK_NO_ERROR ||
      TkSurfaceDataGet(record.Get(), uvMin, uvMax, nullptr, &surfaceShape) != PRO_TK_NO_ERROR)
    return 0;

  // A B-spline over exactly its face goes as it is; every other surface, and
  // a B-spline whose data can't be sent as it is, goes in its NURBS form.
  PoleGrid grid;
  const ProBsplinesurfacedata* nurbs = &surfaceShape.bspline;
  SurfacedataOwned converted;
  if (currentSurfaceType != PRO_SRF_BSPLINE || KnotsReachBeyond(*nurbs, uvMin, uvMax) || !PolesOf(*nurbs, grid)) {
    record.Reset();
    if (ProSurfaceToNURBS(currentSurface, converted.Put()) != PRO_TK_NO_ERROR || !converted) return 0;
    nurbs = &converted->shape.bspline;
    if (!PolesOf(*nurbs, grid)) return 0;
  }

  const std::size_t poles = grid.nu * grid.nv;
  const std::size_t ku = nurbs->uKnots.size(), kv = nurbs->vKnots.size();
  const bool rational = !nurbs->weights.empty();
  const std::size_t count = 8 + 3 * poles + ku + kv + (rational ? poles : 0);
  if (count > static_cast<std::size_t>(std::numeric_limits<LONG>::max())) return 0;
  TaskArray<double> reals;
  if (!reals.Allocate(count)) return 0;
  std::size_t at = 0;
  for (double value : {uvMin[0], uvMin[1], uvMax[0], uvMax[1], 0.0, 0.0, kKnotTolerance, kKnotTolerance})
    reals[at++] = value;
  for (std::size_t i = 0; i < poles; ++i) {
    const double w = rational ? nurbs->weights[i] : 1.0;
    for (int k = 0; k < 3; ++k) reals[at++] = nurbs->points[3 * i + k] / w;
  }
  for (double knot : nurbs->uKnots) reals[at++] = knot;
  for (double knot : nurbs->vKnots) reals[at++] = knot;
  if (rational)
    for (double w : nurbs->weights) reals[at++] = w;

  const LONG flag = rational ? 1 : 0;
  const LONG ints[] = {1,
                       flag,
                       flag,
                       0,
                       0,
                       0,
                       0,
                       0,
                       0,
                       static_cast<LONG>(grid.nu),
                       static_cast<LONG>(grid.nv),
                       static_cast<LONG>(ku),
                       static_cast<LONG>(kv),
                       nurbs->uDegree,
                       nurbs->vDegree};
  const LONG kind = plugIn && plugIn->GetSplineFaceKind() == kSecondFormSetting ? entity_kind::kNurbsFaceSecondForm
                                                                                 : entity_kind::kNurbsFace;
  ComPtr<CEvaluator> evaluator = NewFaceEvaluator(surface, *this);
  if (!evaluator) return 0;
  return SendRecord(target, kind, ints, {reals.Data(), reals.Size()}, evaluator.Get(), face);
}
