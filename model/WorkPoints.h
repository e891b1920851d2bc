// Datum points of a model to the host as work points ("WorkPoint:" + the
// point's name, item kind 26).
//
// The root model's: its features are visited with DatumPointFeatureVisitAction
// (the data is the plug-in object). A root part's points go to the geometry
// target as x, y, z; a root assembly's to the current host part.
//
// A component part's: VisitDatumPointFeatures with the walk record; its
// points go to the point target (the component's host part) as x, y, z in the
// root's coordinates, then x, y, z in the part's own.
//
// Only active datum-point features are looked at. A point that cannot be
// read is passed over; a component point without a point target ends the
// visit, since none could be placed.
#pragma once

#include "creo/Toolkit.h"

class CQXPlugInObject;
struct ComponentWalkRecord;

inline constexpr int kWorkPointItem = 26;

ProError DatumPointFeatureVisitAction(ProFeature* feature, ProError status, void* plugIn);
ProError VisitDatumPointFeature(CQXPlugInObject* plugIn, ProFeature* feature, ProError status);
ProError WorkPointVisitAction(ProGeomitem* item, ProError status, void* plugIn);

// The feature visit's status.
ProError VisitDatumPointFeatures(ProMdl model, ComponentWalkRecord* record);
ProError DatumPointFeatureQueueAction(ProFeature* feature, ProError status, void* record);
ProError WorkPointQueueAction(ProGeomitem* item, ProError status, void* record);
