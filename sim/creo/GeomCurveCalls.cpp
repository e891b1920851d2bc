// The TOOLKIT's datum curve functions: simple curves, and composite curves
// that run along their components.
#include "sim/creo/Model.h"  // first: its Handle() is also an OpenCASCADE macro

#include "creo/Curves.h"
#include "creo/Geometry.h"
#include "sim/creo/FailureInjector.h"
#include "sim/creo/GeomGuard.h"
#include "sim/creo/GeomHandles.h"
#include "sim/creo/GeomModelState.h"
#include "sim/creo/GeomRecords.h"

using namespace sim;

namespace {

// A simple curve is described by its form alone. A composite one is PRO_CURVE_COMPOSITE_DATA, with
// each component's data and its flipped flag at the same index, in component order.
ProCurvedata DataOf(const ProCurveObject& curve) {
  if (!curve.composite) return CurveData(curve.form);
  ProCurvedata data;
  data.type = PRO_CURVE_COMPOSITE_DATA;
  for (size_t k = 0; k < curve.components.size(); ++k) {
    data.components.push_back(CurveData(curve.components[k]->form));
    data.componentFlipped.push_back(curve.flipped[k]);
  }
  return data;
}

}  // namespace

// The id is looked up in the owner's geometry; an id it doesn't know leaves *curve null and
// returns PRO_TK_E_NOT_FOUND.
ProError ProCurveInit(ProSolid owner, int id, ProCurve* curve) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    GeomModelState* geometry = GeometryOf(owner);
    if (!geometry || !curve) return PRO_TK_BAD_INPUTS;
    *curve = geometry->Curve(id);
    return *curve ? PRO_TK_NO_ERROR : PRO_TK_E_NOT_FOUND;
  });
}

ProError ProCurveIdGet(ProCurve curve, int* id) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!Live(curve) || !id) return PRO_TK_BAD_INPUTS;
    *id = curve->id;
    return PRO_TK_NO_ERROR;
  });
}

// A composite curve reports PRO_CURVE_COMPOSITE whatever its form; any other curve reports the
// type GeomCurveForm chose from its underlying curve.
ProError ProCurveTypeGet(ProCurve curve, int* type) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!Live(curve) || !type) return PRO_TK_BAD_INPUTS;
    *type = curve->composite ? PRO_CURVE_COMPOSITE : curve->form.Type();
    return PRO_TK_NO_ERROR;
  });
}

ProError ProCurveDataGet(ProCurve curve, ProGeomitemdata** data) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!Live(curve) || !data) return PRO_TK_BAD_INPUTS;
    // The item stays in the unique_ptr until it is fully built, so an exception while building
    // frees it; after release the caller owns it.
    auto item = std::make_unique<ProGeomitemdata>();
    item->type = PRO_ITEM_CURVE;
    item->curve = std::make_unique<ProCurvedata>(DataOf(*curve));
    *data = item.release();
    return PRO_TK_NO_ERROR;
  });
}

ProError ProCurveToNURBS(ProCurve curve, ProCurvedata** nurbs) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!Live(curve) || !nurbs) return PRO_TK_BAD_INPUTS;
    // The result is owned by the caller once released; ProCurveDataFree deletes it.
    auto data = std::make_unique<ProCurvedata>();
    data->type = PRO_CURVE_BSPLINE;
    data->bspline = BsplineData(curve->form.ToBSpline());
    *nurbs = data.release();
    return PRO_TK_NO_ERROR;
  });
}

ProError ProCurveDataFree(ProCurvedata** data) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!data) return PRO_TK_BAD_INPUTS;
    // Deleting a null *data does nothing. Nulling the caller's pointer afterwards makes a second
    // free harmless.
    delete *data;
    *data = nullptr;
    return PRO_TK_NO_ERROR;
  });
}

ProError ProCurveXyzdataEval(ProCurve curve, double t, ProVector point, ProVector firstDerivative,
                             ProVector secondDerivative) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!Live(curve)) return PRO_TK_BAD_INPUTS;
    // t is the form's normalised parameter, 0 at the curve's start and 1 at its end.
    EvaluateInto(curve->form, t, point, firstDerivative, secondDerivative);
    return PRO_TK_NO_ERROR;
  });
}

ProError ProCurveParamEval(ProCurve curve, const ProVector point, double* t) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!Live(curve) || !point || !t) return PRO_TK_BAD_INPUTS;
    *t = curve->form.Project(gp_Pnt(point[0], point[1], point[2]));
    return PRO_TK_NO_ERROR;
  });
}

ProError ProCurveCompVisit(ProCurve curve, ProCurveComponentAction action, ProCurveComponentFilter filter,
                           void* data) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!Live(curve) || !curve->composite || !action) return PRO_TK_BAD_INPUTS;
    // A snapshot, as every visit takes, with the visit rules of the session.
    const std::vector<ProCurveObject*> components = curve->components;
    const std::vector<bool> flipped = curve->flipped;
    // Records whether any component got past the filter; if none did, the visit ends with
    // PRO_TK_E_NOT_FOUND.
    bool passed = false;
    for (size_t k = 0; k < components.size(); ++k) {
      const int index = static_cast<int>(k);
      ProError status = PRO_TK_NO_ERROR;
      if (filter) {
        // A filter status other than PRO_TK_CONTINUE is handed on to the action as its status
        // argument.
        status = filter(curve, components[k], index, flipped[k], data);
        if (status == PRO_TK_CONTINUE) continue;
      }
      passed = true;
      // Any nonzero status from the action stops the visit and is returned as it is.
      if (ProError result = action(curve, components[k], index, flipped[k], status, data)) return result;
    }
    return passed ? PRO_TK_NO_ERROR : PRO_TK_E_NOT_FOUND;
  });
}
