// Evaluation of the NURBS records the module sends, independent of the
// module and the session: a record's control points, knots and weights must
// give the points of the surface or curve it was made from.
#pragma once

#include <array>
#include <vector>

using Xyz = std::array<double, 3>;

// The B-spline basis N(i, degree) at t for every control point i of the
// knots (clamped; t at the last knot belongs to the last span).
std::vector<double> BasisAt(const std::vector<double>& knots, int degree, double t);

// A point of a rational (weights given) or non-rational curve or surface;
// points are cartesian, surface points u-major (point (i, j) at i * nv + j).
Xyz CurvePoint(const std::vector<double>& knots, int degree, const std::vector<Xyz>& points,
               const std::vector<double>& weights, double t);
Xyz SurfacePoint(const std::vector<double>& uKnots, const std::vector<double>& vKnots, int uDegree, int vDegree,
                 const std::vector<Xyz>& points, const std::vector<double>& weights, double u, double v);
