// Parameters and dimensions of a model to the host: the visit actions that
// VisitParametersAndDimensions hands the CAD program; the data is the plug-in
// object.
#pragma once

#include "creo/Toolkit.h"

ProError TransferParameterVisitAction(ProParameter* parameter, ProError status, void* plugIn);
ProError TransferDimensionVisitAction(ProDimension* dimension, ProError status, void* plugIn);
// Visits one feature's parameters with TransferParameterVisitAction.
ProError FeatureParameterVisitAction(ProFeature* feature, ProError status, void* plugIn);
