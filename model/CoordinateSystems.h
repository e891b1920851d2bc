// Coordinate systems of the visit model to the host: one item of kind 3 per
// coordinate system (not "DEFAULT", and as the key filter lets through) on
// the current host part, named "CoordinateSystem:" + the root model's name or
// the component's entry (none when the queue's first entry is not the
// component's) + "[" + its name + "]", valued with its origin, x axis and z
// axis in the root's coordinates.
#pragma once

#include "creo/Toolkit.h"

inline constexpr int kCoordinateSystemItem = 3;

ProError CoordinateSystemVisitAction(ProCsys csys, ProError status, void* plugIn);
