// Dimensions of a solid's features.
#pragma once

#include "creo/Handles.h"

using ProDimensionAction = ProError (*)(ProDimension* dimension, ProError status, void* data);
using ProDimensionFilter = ProError (*)(ProDimension* dimension, void* data);

// Visits the solid's driving dimensions (reference dimensions when asked).
ProError ProSolidDimensionVisit(ProSolid solid, bool referenceDimensions, ProDimensionAction action,
                                ProDimensionFilter filter, void* data);
ProError ProDimensionSymbolGet(ProDimension* dimension, ProName symbol);
ProError ProDimensionValueGet(ProDimension* dimension, double* value);
// Takes effect at the next regeneration.
ProError ProDimensionValueSet(ProDimension* dimension, double value);
ProError ProDimensionIsReldriven(ProDimension* dimension, bool* relationDriven);
ProError ProDimensionToleranceGet(ProDimension* dimension, double* upper, double* lower);
ProError ProDimensionTypeGet(ProDimension* dimension, int* type);
