// The visit actions of the named-selection link, each forwarding to the
// link's member of the same purpose: a parameter of the link's model, and the
// surfaces and contour edges of a selected quilt.
#pragma once

#include "model/CPENSHelper2.h"
#include "transfer/VisitTrampoline.h"

inline constexpr ProParameterAction StoredSelectionParameterVisitAction =
    &VisitTrampoline<&CPENSHelper2::LoadStoredSelection, ProParameter*>;
inline constexpr ProSurfaceAction SelectionQuiltSurfaceVisitAction =
    &VisitTrampoline<&CPENSHelper2::StoreSurfaceItem, ProSurface>;
inline constexpr ProContourAction SelectionSurfaceContourVisitAction =
    &VisitTrampoline<&CPENSHelper2::VisitSurfaceContourEdges, ProContour>;
inline constexpr ProEdgeAction SelectionContourEdgeVisitAction =
    &VisitTrampoline<&CPENSHelper2::StoreEdgeItem, ProEdge>;
