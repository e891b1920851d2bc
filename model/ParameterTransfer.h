// Parameters and dimensions of a model to the host: the visit actions that
// VisitParametersAndDimensions hands the CAD program; the data is the plug-in
// object, whose geometry or part target receives them.
#pragma once

#include "creo/Toolkit.h"

class CQXPlugInObject;

ProError TransferParameterVisitAction(ProParameter* parameter, ProError status, void* plugIn);
ProError TransferDimensionVisitAction(ProDimension* dimension, ProError status, void* plugIn);
// Visits one feature's parameters with TransferParameterVisitAction.
ProError FeatureParameterVisitAction(ProFeature* feature, ProError status, void* plugIn);
ProError VisitFeatureParameters(CQXPlugInObject* plugIn, ProFeature* feature, ProError status);
