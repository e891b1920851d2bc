// Small helpers of the geometry steps (internal to sim/creo): step values
// turned into OpenCASCADE points, directions and profiles.
#pragma once

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <vector>

#include "sim/creo/FeatureValue.h"

namespace sim {

gp_Pnt ResolvePoint(const FeaturePoint& point, const GeomValueLookup& lookup);
// Throws GeomError for a zero vector.
gp_Dir ResolveDirection(const FeaturePoint& direction, const GeomValueLookup& lookup);
// A positive length; throws GeomError otherwise.
double ResolveLength(const FeatureValue& value, const GeomValueLookup& lookup, const char* what);

// A closed polygon through the points, and the planar face it bounds.
TopoDS_Wire PolygonWire(const std::vector<gp_Pnt>& points, bool closed);
TopoDS_Face PolygonFace(const std::vector<gp_Pnt>& points);
// A cubic B-spline edge through the points.
TopoDS_Edge SplineEdge(const std::vector<gp_Pnt>& points);
std::vector<gp_Pnt> ResolvePoints(const std::vector<FeaturePoint>& points, const GeomValueLookup& lookup);

// Throws GeomError unless the shape holds at least one solid.
void RequireSolid(const TopoDS_Shape& shape, const char* what);

}  // namespace sim
