// Whether a model holds a datum curve: a feature visit whose filter looks
// for curve items in each feature.
#pragma once

#include "creo/Toolkit.h"

ProError NullFeatureVisitAction(ProFeature* feature, ProError status, void* data);
// 0 for a feature that holds a curve item, PRO_TK_CONTINUE for one that
// holds none, so that the visit answers PRO_TK_E_NOT_FOUND for a model
// without curves.
ProError CurveItemFeatureVisitFilter(ProFeature* feature, void* data);
ProError NullItemVisitAction(ProGeomitem* item, ProError status, void* data);
// Sets the found flag (the data) for a curve item and keeps it from the
// action; passes any other item.
ProError CurveItemVisitFilter(ProGeomitem* item, void* found);

bool HasDatumCurves(ProMdl model);
