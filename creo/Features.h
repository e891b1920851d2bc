// Features of a solid, in feature order, and their visits.
//
// Visits: a filter answering PRO_TK_CONTINUE keeps the item from the action;
// the action gets the item, the filter's answer (0 without a filter) and the
// caller's data; any non-zero action result ends the visit and is its
// result; a visit whose filter passed nothing returns PRO_TK_E_NOT_FOUND.
#pragma once

#include "creo/Handles.h"

// Feature types.
constexpr int PRO_FEAT_ASSEMBLY_CUT = 916;
constexpr int PRO_FEAT_DATUM_POINT = 931;
constexpr int PRO_FEAT_ASSEMBLY_CUT_COPY = 947;
constexpr int PRO_FEAT_COMPONENT = 1000;

// Feature status.
constexpr int PRO_FEAT_ACTIVE = 0;

using ProFeatureAction = ProError (*)(ProFeature* feature, ProError status, void* data);
using ProFeatureFilter = ProError (*)(ProFeature* feature, void* data);
using ProGeomitemAction = ProError (*)(ProGeomitem* item, ProError status, void* data);
using ProGeomitemFilter = ProError (*)(ProGeomitem* item, void* data);

ProError ProSolidFeatVisit(ProSolid solid, ProFeatureAction action, ProFeatureFilter filter, void* data);
// Visits the feature's geometry items of one item type (surface, quilt,
// curve, point, ...).
ProError ProFeatureGeomitemVisit(ProFeature* feature, int itemType, ProGeomitemAction action,
                                 ProGeomitemFilter filter, void* data);

ProError ProFeatureInit(ProSolid solid, int id, ProFeature* feature);
ProError ProFeatureTypeGet(ProFeature* feature, int* type);
ProError ProFeatureStatusGet(ProFeature* feature, int* status);
ProError ProFeatureSubtypeGet(ProFeature* feature, ProName subtype);
ProError ProFeatureTypenameGet(ProFeature* feature, ProName typeName);
