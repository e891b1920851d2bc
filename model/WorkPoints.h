// Datum points of a model to the host as work points: the feature visit
// action; the data is the plug-in object, whose geometry target receives them.
#pragma once

#include "creo/Toolkit.h"

ProError DatumPointFeatureVisitAction(ProFeature* feature, ProError status, void* plugIn);
