// The visit actions of the layer walks, each forwarding to the transfer
// context's member of the same purpose.
#pragma once

#include "transfer/VisitTrampoline.h"

// Each action is VisitTrampoline instantiated with a member and the toolkit's item type; OnLayer
// is the entry point that ProMdlLayerVisit calls from VisitLayers.
inline constexpr ProLayerAction LayerVisitAction = &VisitTrampoline<&PartDataCollector::OnLayer, ProLayer*>;
inline constexpr ProGeomitemAction LayerItemVisitAction =
    &VisitTrampoline<&PartDataCollector::OnLayerItem, ProGeomitem*>;
inline constexpr ProSurfaceAction LayerSurfaceVisitAction =
    &VisitTrampoline<&PartDataCollector::OnLayerSurface, ProSurface>;
// This action reaches VisitLayerContourEdges, which walks the edges of currentSurface, so
// OnLayerSurface sets that member before its contour visit.
inline constexpr ProContourAction LayerContourVisitAction =
    &VisitTrampoline<&PartDataCollector::VisitLayerContourEdges, ProContour>;
inline constexpr ProEdgeAction LayerEdgeVisitAction = &VisitTrampoline<&PartDataCollector::OnLayerEdge, ProEdge>;
inline constexpr ProQuiltAction LayerQuiltVisitAction =
    &VisitTrampoline<&PartDataCollector::VisitLayerQuiltSurfaces, ProQuilt>;
// These two actions serve CollectLayers' feature items, adding quilt and curve ids to excludedIds.
inline constexpr ProGeomitemAction LayerQuiltIdVisitAction =
    &VisitTrampoline<&PartDataCollector::CollectLayerQuiltId, ProGeomitem*>;
inline constexpr ProGeomitemAction LayerCurveIdVisitAction =
    &VisitTrampoline<&PartDataCollector::CollectLayerCurveId, ProGeomitem*>;
