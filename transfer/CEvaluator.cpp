/*
 * Answers a host's geometric queries about one toolkit surface, edge or curve: points, normals,
 * projections, edge lengths and the stored box. Init records the item's kind, its handle and the
 * collector's model. Each query runs inside GuardInterfaceCall, checks the kind, the refusal of
 * surface queries and the pointers in that order, and only then calls the toolkit. Edges and
 * curves share templated helpers that pick their toolkit calls through CurveItemCalls.
 */
#include "transfer/CEvaluator.h"

#include <algorithm>

#include "creo/Toolkit.h"
#include "plugin/InterfaceGuard.h"
#include "transfer/AnalyticSurface.h"
#include "transfer/CurveItemCalls.h"
#include "transfer/PartDataCollector.h"
#include "transfer/ToolkitOwned.h"

namespace {

void CopyPoint(const double* from, double* to) { std::copy(from, from + 3, to); }

// Only the point is asked for; the derivative and normal outputs are passed null.
HRESULT SurfacePoint(ProSurface surface, const double* uv, double* point) {
  ProVector xyz{};
  if (ProSurfaceXyzdataEval(surface, uv, xyz, nullptr, nullptr, nullptr) != PRO_TK_NO_ERROR) return E_FAIL;
  CopyPoint(xyz, point);
  return S_OK;
}

template <class Item>
HRESULT PointOf(Item item, double t, double* point) {
  ProVector xyz{};
  if (CurveItemCalls<Item>::PointAt(item, t, xyz) != PRO_TK_NO_ERROR) return E_FAIL;
  CopyPoint(xyz, point);
  return S_OK;
}

template <class Item>
HRESULT Project(Item item, const double* point, double* parameter, double* projected) {
  double t = 0;
  ProVector at{};
  if (CurveItemCalls<Item>::ParameterOf(item, point, &t) != PRO_TK_NO_ERROR ||
      CurveItemCalls<Item>::PointAt(item, t, at) != PRO_TK_NO_ERROR)
    return E_FAIL;
  parameter[0] = t;
  CopyPoint(at, projected);
  return S_OK;
}

}  // namespace

CEvaluator::~CEvaluator() = default;

void CEvaluator::Init(int kind, void* item, const PartDataCollector* owner) {
  kind_ = kind;
  item_ = item;
  // A null owner leaves no model, and a surface projection then fails with E_FAIL.
  model_ = owner ? owner->model : nullptr;
  KeepSplitFace(owner);
}

// Every answer comes from a TOOLKIT call that succeeded: a failing call is
// E_FAIL with the outputs untouched, never a success with stale values.
HRESULT CEvaluator::Evaluate(const double* parameter, double* point) {
  return GuardInterfaceCall([&]() -> HRESULT {
    // An evaluator that was never given an item fails before any other check.
    if (kind_ == evaluator_kind::kNone) return E_FAIL;
    // The refusal comes before the pointer check, so a refused query answers E_NOTIMPL even with
    // null arguments.
    if (RefusesSurfaceQueries()) return E_NOTIMPL;
    if (!parameter || !point) return E_POINTER;
    switch (kind_) {
      case evaluator_kind::kSurface:
        return SurfacePoint(Surface(), parameter, point);
      case evaluator_kind::kEdge:
        return PointOf(Edge(), parameter[0], point);
      // Any kind other than surface or edge is treated as a curve.
      default:
        return PointOf(Curve(), parameter[0], point);
    }
  });
}

HRESULT CEvaluator::EvaluateNormal(const double* uv, double* normal) {
  return GuardInterfaceCall([&]() -> HRESULT {
    if (kind_ != evaluator_kind::kSurface) return E_FAIL;
    if (RefusesSurfaceQueries()) return E_NOTIMPL;
    if (!uv || !normal) return E_POINTER;
    ProVector n{};
    // The normal is evaluated first; the surface data and type only decide its sign.
    if (ProSurfaceXyzdataEval(Surface(), uv, nullptr, nullptr, nullptr, n) != PRO_TK_NO_ERROR) return E_FAIL;
    GeomitemdataOwned data;
    int type = 0;
    if (ProSurfaceDataGet(Surface(), data.Put()) != PRO_TK_NO_ERROR || !data->surface) return E_FAIL;
    if (ProSurfaceTypeGet(Surface(), &type) != PRO_TK_NO_ERROR) return E_FAIL;
    // The analytic face records send orientation flag 0 for these faces; the
    // normal follows the flag.
    if (data->surface->orientation != PRO_SURF_ORIENT_OUT && IsAnalyticSurface(type)) {
      // For example, a cylinder whose orientation is not OUT turns (0,0,1) into (0,0,-1); other
      // surface types keep the toolkit's normal.
      for (double& component : n) component = -component;
    }
    CopyPoint(n, normal);
    return S_OK;
  });
}

HRESULT CEvaluator::ProjectPoint(const double* point, double* parameter, double* projected) {
  return GuardInterfaceCall([&]() -> HRESULT {
    if (kind_ == evaluator_kind::kNone) return E_FAIL;
    if (RefusesSurfaceQueries()) return E_NOTIMPL;
    // Surface projection needs the model for ProSurfaceParamEval; edges and curves do not.
    if (kind_ == evaluator_kind::kSurface && !model_) return E_FAIL;
    if (!point || !parameter || !projected) return E_POINTER;
    switch (kind_) {
      case evaluator_kind::kSurface: {
        ProUvParam uv{};
        ProVector at{};
        // The uv that was found is evaluated back into a point, so projected lies on the surface.
        if (ProSurfaceParamEval(model_, Surface(), point, uv) != PRO_TK_NO_ERROR ||
            FAILED(SurfacePoint(Surface(), uv, at)))
          return E_FAIL;
        // A surface parameter fills two doubles; an edge or curve parameter fills one.
        std::copy(uv, uv + 2, parameter);
        CopyPoint(at, projected);
        return S_OK;
      }
      case evaluator_kind::kEdge:
        return Project(Edge(), point, parameter, projected);
      default:
        return Project(Curve(), point, parameter, projected);
    }
  });
}

// The length of an edge between its parameters t1 and t2; any other kind gets E_FAIL, not
// E_NOTIMPL.
HRESULT CEvaluator::EdgeLength(double t1, double t2, double* length) {
  return GuardInterfaceCall([&]() -> HRESULT {
    if (kind_ != evaluator_kind::kEdge) return E_FAIL;
    if (!length) return E_POINTER;
    double value = 0;
    if (ProEdgeLengthT1T2Eval(Edge(), t1, t2, &value) != PRO_TK_NO_ERROR) return E_FAIL;
    *length = value;
    return S_OK;
  });
}

// The corners come from the surface's stored data, minimum then maximum, and are not evaluated. A
// non-surface or refused surface answers E_NOTIMPL here, unlike Evaluate's E_FAIL for a missing
// item.
HRESULT CEvaluator::SurfaceVectors(double* minCorner, double* maxCorner) {
  return GuardInterfaceCall([&]() -> HRESULT {
    if (kind_ != evaluator_kind::kSurface || RefusesSurfaceQueries()) return E_NOTIMPL;
    if (!minCorner || !maxCorner) return E_POINTER;
    GeomitemdataOwned data;
    if (ProSurfaceDataGet(Surface(), data.Put()) != PRO_TK_NO_ERROR || !data->surface) return E_FAIL;
    CopyPoint(data->surface->xyzMin, minCorner);
    CopyPoint(data->surface->xyzMax, maxCorner);
    return S_OK;
  });
}

HRESULT CEvaluator::Reserved() { return E_NOTIMPL; }

// Other interfaces are answered by marshaler_, given this object's IUnknown.
HRESULT CEvaluator::QueryExtraInterface(REFIID riid, void** ppv) { return marshaler_.Query(GetUnknown(), riid, ppv); }
