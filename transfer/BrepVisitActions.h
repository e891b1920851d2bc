// The visit actions and filters of the B-rep walk, each forwarding to the
// transfer context's member of the same purpose.
#pragma once

#include "transfer/VisitTrampoline.h"

// Each constant is a plain function pointer of the toolkit's callback type, made from a collector
// member and the visited item type. A visit receives it together with the collector as its data
// argument, as in ProSolidSurfaceVisit(model, SolidSurfaceVisitAction, nullptr, this).
inline constexpr ProSurfaceAction SolidSurfaceVisitAction =
    &VisitTrampoline<&PartDataCollector::OnSolidSurface, ProSurface>;
inline constexpr ProSurfaceAction QuiltSurfaceXYPlaneVisitAction =
    &VisitTrampoline<&PartDataCollector::OnQuiltSurfaceInXYPlane, ProSurface>;
inline constexpr ProSurfaceAction QuiltSurfaceXYPlane2VisitAction =
    &VisitTrampoline<&PartDataCollector::OnQuiltSurfaceInXYPlane2, ProSurface>;
// The counting actions run before any body is opened, so TransferPartBodies knows what the part
// holds.
inline constexpr ProSurfaceAction SurfaceCountVisitAction =
    &VisitTrampoline<&PartDataCollector::CountSurface, ProSurface>;
inline constexpr ProSurfaceAction QuiltSurfaceCountVisitAction =
    &VisitTrampoline<&PartDataCollector::CountQuiltSurface, ProSurface>;
inline constexpr ProQuiltAction QuiltVisitAction = &VisitTrampoline<&PartDataCollector::OnQuilt, ProQuilt>;
// Counting goes through QuiltTransferVisitFilter, so only quilts the filter passes are counted.
inline constexpr ProQuiltAction QuiltCountVisitAction =
    &VisitTrampoline<&PartDataCollector::CountSurfacesOfQuilt, ProQuilt>;
inline constexpr ProQuiltFilter QuiltTransferVisitFilter = &FilterTrampoline<&PartDataCollector::FilterQuilt, ProQuilt>;
// Filters use their own trampoline, matching the toolkit's filter callback types; the geomitem
// filter takes a pointer rather than a handle.
inline constexpr ProGeomitemFilter CurveItemTransferVisitFilter =
    &FilterTrampoline<&PartDataCollector::FilterCurveItem, ProGeomitem*>;
inline constexpr ProFeatureAction CurveFeatureVisitAction =
    &VisitTrampoline<&PartDataCollector::OnCurveFeature, ProFeature*>;
// FeatureCurvesVisitAction serves the counting pass, and CurveFeatureVisitAction the transfer
// pass.
inline constexpr ProFeatureAction FeatureCurvesVisitAction =
    &VisitTrampoline<&PartDataCollector::OnFeatureCurves, ProFeature*>;
inline constexpr ProContourAction ContourClassifyVisitAction =
    &VisitTrampoline<&PartDataCollector::ClassifyContour, ProContour>;
inline constexpr ProContourAction ExternalContourCountVisitAction =
    &VisitTrampoline<&PartDataCollector::CountExternalContour, ProContour>;
inline constexpr ProEdgeAction EdgeTransferVisitAction = &VisitTrampoline<&PartDataCollector::TransferEdge, ProEdge>;
inline constexpr ProEdgeAction EdgeIdKeyVisitAction = &VisitTrampoline<&PartDataCollector::AppendEdgeId, ProEdge>;
inline constexpr ProEdgeAction ShellEdgeIdVisitAction =
    &VisitTrampoline<&PartDataCollector::CollectShellEdgeId, ProEdge>;
