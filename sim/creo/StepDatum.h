// Geometry steps of datum features: curves (a line, an arc, a circle, a
// spline, a polyline that makes a composite curve), points and coordinate
// systems.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "sim/creo/GeomBuild.h"
#include "sim/creo/StepValue.h"

namespace sim {

GeomStep StepDatumLine(StepPoint from, StepPoint to, std::u16string name = {});
// The arc from start through middle to end.
GeomStep StepDatumArc(StepPoint start, StepPoint middle, StepPoint end, std::u16string name = {});
GeomStep StepDatumCircle(StepPoint centre, StepPoint normal, StepValue radius, std::u16string name = {});
// A cubic B-spline through the points.
GeomStep StepDatumSpline(std::vector<StepPoint> through, std::u16string name = {});
// A composite curve whose components are the segments between the points.
GeomStep StepDatumPolyline(std::vector<StepPoint> points, std::u16string name = {});
// Named datum points.
GeomStep StepDatumPoints(std::vector<std::pair<std::u16string, StepPoint>> points);
// A coordinate system at the origin with the x axis and the z axis given
// (the x axis is made square to z).
GeomStep StepDatumCsys(StepPoint origin, StepPoint xAxis, StepPoint zAxis, std::u16string name);

}  // namespace sim
