#include "model/CurveContent.h"

#include "model/GuardedCallback.h"

ProError NullFeatureVisitAction(ProFeature*, ProError, void*) { return PRO_TK_NO_ERROR; }

ProError NullItemVisitAction(ProGeomitem*, ProError, void*) { return PRO_TK_NO_ERROR; }

ProError CurveItemVisitFilter(ProGeomitem* item, void* found) {
  if (item->type != PRO_ITEM_CURVE) return PRO_TK_NO_ERROR;
  *static_cast<bool*>(found) = true;
  return PRO_TK_CONTINUE;
}

ProError CurveItemFeatureVisitFilter(ProFeature* feature, void*) {
  return GuardCallback([&] {
    bool found = false;
    ProFeatureGeomitemVisit(feature, PRO_ITEM_CURVE, NullItemVisitAction, CurveItemVisitFilter, &found);
    // A feature without a curve is kept from the action, so that a model
    // with features but no curve answers "none".
    return found ? PRO_TK_NO_ERROR : PRO_TK_CONTINUE;
  });
}

bool HasDatumCurves(ProMdl model) {
  return ProSolidFeatVisit(model, NullFeatureVisitAction, CurveItemFeatureVisitFilter, nullptr) != PRO_TK_E_NOT_FOUND;
}
