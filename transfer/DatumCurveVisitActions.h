// The visit actions of the datum-curve walk, each forwarding to the transfer
// context's member of the same purpose.
#pragma once

#include "transfer/BrepVisitActions.h"

inline constexpr ProGeomitemAction CurveGeomItemVisitAction =
    &VisitTrampoline<&PartDataCollector::TransferCurve, ProGeomitem*>;
inline constexpr ProGeomitemAction FeatureCurveItemVisitAction =
    &VisitTrampoline<&PartDataCollector::OnFeatureCurveItem, ProGeomitem*>;

// The components of a composite curve.
ProError CompositeCurveComponentVisitAction(ProCurve composite, ProCurve component, int index, bool flipped,
                                            ProError status, void* data) noexcept;
