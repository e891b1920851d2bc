// The TOOLKIT's dimension calls, answered from the session.
#include <cmath>
#include <vector>

#include "creo/Dimensions.h"
#include "sim/creo/ItemLookup.h"
#include "sim/creo/Session.h"
#include "sim/creo/Text.h"
#include "sim/creo/Visit.h"

using sim::Injected;
using sim::Model;

// referenceDimensions picks one kind only: true gives just the reference dimensions, false just
// the others, in the model's order.
ProError ProSolidDimensionVisit(ProSolid solid, bool referenceDimensions, ProDimensionAction action,
                                ProDimensionFilter filter, void* data) {
  if (ProError status = Injected(__func__)) return status;
  Model* model = sim::ModelOf(solid);
  if (!model) return PRO_TK_BAD_INPUTS;
  // The handles are gathered first, and VisitItems then applies the filter and the action to them.
  std::vector<ProDimension> dimensions;
  for (const auto& d : model->Dimensions())
    if (d.reference == referenceDimensions) dimensions.push_back(ProDimension{PRO_ITEM_DIMENSION, d.id, solid});
  return sim::VisitItems(std::move(dimensions), action, filter, data);
}

ProError ProDimensionSymbolGet(ProDimension* dimension, ProName symbol) {
  if (ProError status = Injected(__func__)) return status;
  const sim::Dimension* d = sim::DimensionOf(dimension);
  if (!d || !symbol) return PRO_TK_BAD_INPUTS;
  return sim::CopyText(symbol, PRO_NAME_SIZE, d->symbol) ? PRO_TK_NO_ERROR : PRO_TK_BAD_INPUTS;
}

ProError ProDimensionValueGet(ProDimension* dimension, double* value) {
  if (ProError status = Injected(__func__)) return status;
  const sim::Dimension* d = sim::DimensionOf(dimension);
  if (!d || !value) return PRO_TK_BAD_INPUTS;
  *value = d->value;
  return PRO_TK_NO_ERROR;
}

ProError ProDimensionValueSet(ProDimension* dimension, double value) {
  if (ProError status = Injected(__func__)) return status;
  Model* model = nullptr;
  // DimensionOf also gives the owning model, which is touched only after a successful set.
  sim::Dimension* d = sim::DimensionOf(dimension, &model);
  // NaN and infinities are refused; any finite value, zero or negative included, is accepted.
  if (!d || !std::isfinite(value)) return PRO_TK_BAD_INPUTS;
  // A reference dimension measures and a relation sets a driven one; neither
  // can be set.
  if (d->reference || d->RelationDriven()) return PRO_TK_CANT_MODIFY;
  d->value = value;
  model->Touch();
  return PRO_TK_NO_ERROR;
}

// True exactly when the dimension has a relation, which is also what makes ProDimensionValueSet
// refuse it.
ProError ProDimensionIsReldriven(ProDimension* dimension, bool* relationDriven) {
  if (ProError status = Injected(__func__)) return status;
  const sim::Dimension* d = sim::DimensionOf(dimension);
  if (!d || !relationDriven) return PRO_TK_BAD_INPUTS;
  *relationDriven = d->RelationDriven();
  return PRO_TK_NO_ERROR;
}

// Both tolerances come back as stored, signs included: the pin's d0 gives upper 0.01 and lower
// -0.01.
ProError ProDimensionToleranceGet(ProDimension* dimension, double* upper, double* lower) {
  if (ProError status = Injected(__func__)) return status;
  const sim::Dimension* d = sim::DimensionOf(dimension);
  if (!d || !upper || !lower) return PRO_TK_BAD_INPUTS;
  *upper = d->upperTolerance;
  *lower = d->lowerTolerance;
  return PRO_TK_NO_ERROR;
}

// The type is the number the model was built with, for example 9 for the pin's d0; a dimension
// built without one answers 0.
ProError ProDimensionTypeGet(ProDimension* dimension, int* type) {
  if (ProError status = Injected(__func__)) return status;
  const sim::Dimension* d = sim::DimensionOf(dimension);
  if (!d || !type) return PRO_TK_BAD_INPUTS;
  *type = d->type;
  return PRO_TK_NO_ERROR;
}
