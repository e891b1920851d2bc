// Geometry steps of datum features: curves (a line, an arc, a circle, a
// spline, a polyline that makes a composite curve), points and coordinate
// systems.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "sim/creo/GeomBuild.h"
#include "sim/creo/FeatureValue.h"

namespace sim {

GeomStep FeatureDatumLine(FeaturePoint from, FeaturePoint to, std::u16string name = {});
// The arc from start through middle to end.
GeomStep FeatureDatumArc(FeaturePoint start, FeaturePoint middle, FeaturePoint end, std::u16string name = {});
GeomStep FeatureDatumCircle(FeaturePoint centre, FeaturePoint normal, FeatureValue radius, std::u16string name = {});
// A cubic B-spline through the points.
GeomStep FeatureDatumSpline(std::vector<FeaturePoint> through, std::u16string name = {});
// A composite curve whose components are the segments between the points.
GeomStep FeatureDatumPolyline(std::vector<FeaturePoint> points, std::u16string name = {});
// Named datum points.
GeomStep FeatureDatumPoints(std::vector<std::pair<std::u16string, FeaturePoint>> points);
// A coordinate system at the origin with the x axis and the z axis given
// (the x axis is made square to z).
GeomStep FeatureDatumCsys(FeaturePoint origin, FeaturePoint xAxis, FeaturePoint zAxis, std::u16string name);

}  // namespace sim
