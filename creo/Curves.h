// Edges of solids and quilts, datum curves, and the data records that
// describe their shape.
#pragma once

#include <vector>

#include "creo/Handles.h"

struct ProGeomitemdata;

// Curve and edge types (the type of an edge, of a curve, and of curve data).
constexpr int PRO_CURVE_NEEDS_NURBS = -1;  // a curve that only has a NURBS form
constexpr int PRO_CURVE_LINE = 2;
constexpr int PRO_CURVE_ARC = 3;
constexpr int PRO_CURVE_SPLINE = 7;
constexpr int PRO_CURVE_CIRCLE = 10;
constexpr int PRO_CURVE_COMPOSITE_DATA = 12;
constexpr int PRO_CURVE_BSPLINE = 19;
constexpr int PRO_CURVE_COMPOSITE = 41;

// Edge ends, as ProEdgeVertexdataGet names them.
constexpr int PRO_EDGE_END_START = 71;  // the end at parameter 0
constexpr int PRO_EDGE_END_END = 72;    // the end at parameter 1

struct ProLinedata {
  ProVector end1{};
  ProVector end2{};
};

// An arc in the plane of vector1 and vector2 (orthonormal), from startAngle
// to endAngle (radians, measured from vector1 towards vector2).
struct ProArcdata {
  ProVector origin{};
  ProVector vector1{};
  ProVector vector2{};
  double startAngle = 0;
  double endAngle = 0;
  double radius = 0;
};

struct ProCircledata {
  ProVector centre{};
  ProVector normal{};
  double radius = 0;
};

// A cubic Hermite spline through points at the given parameters.
struct ProSplinedata {
  std::vector<double> params;
  std::vector<double> points;    // 3 per parameter
  std::vector<double> tangents;  // 3 per parameter
};

// B-spline data, and the NURBS form of any curve: n = knots - degree - 1
// control points, each stored multiplied by its weight (x w, y w, z w);
// weights are empty for a non-rational curve.
struct ProBsplinedata {
  int degree = 0;
  std::vector<double> knots;
  std::vector<double> points;  // 3 per control point
  std::vector<double> weights;
};

// The data of one curve; type says which member holds it.
struct ProCurvedata {
  int type = 0;
  ProLinedata line;
  ProArcdata arc;
  ProCircledata circle;
  ProSplinedata spline;
  ProBsplinedata bspline;
  // Composite data: the components in order, each possibly reversed.
  std::vector<ProCurvedata> components;
  std::vector<bool> componentFlipped;
};

// Edges.
ProError ProEdgeInit(ProSolid owner, int id, ProEdge* edge);
ProError ProEdgeIdGet(ProEdge edge, int* id);
ProError ProEdgeTypeGet(ProEdge edge, int* type);
// Geometry item data holding curve data; freed with ProGeomitemdataFree.
ProError ProEdgeDataGet(ProEdge edge, ProGeomitemdata** data);
// The NURBS form (type PRO_CURVE_BSPLINE); freed with ProCurveDataFree.
ProError ProEdgeToNURBS(ProEdge edge, ProCurvedata** nurbs);
// Point and derivatives at the normalised parameter t in [0, 1]; each
// output may be null.
ProError ProEdgeXyzdataEval(ProEdge edge, double t, ProVector point, ProVector firstDerivative,
                            ProVector secondDerivative);
// The parameter of the edge point nearest to the given point.
ProError ProEdgeParamEval(ProEdge edge, const ProVector point, double* t);
ProError ProEdgeLengthT1T2Eval(ProEdge edge, double t1, double t2, double* length);
// 1 when the edge runs along the surface's contour direction, -1 when against it.
ProError ProEdgeDirGet(ProEdge edge, ProSurface surface, int* direction);
// Every edge end meeting at the vertex of the given end, the given edge
// included, in a fixed order: edges, their end codes and the surfaces at the
// vertex (three arrays, each freed with ProArrayFree).
ProError ProEdgeVertexdataGet(ProEdge edge, int end, ProEdge** edges, int** ends, ProSurface** surfaces);

// Datum curves.
ProError ProCurveInit(ProSolid owner, int id, ProCurve* curve);
ProError ProCurveIdGet(ProCurve curve, int* id);
ProError ProCurveTypeGet(ProCurve curve, int* type);
// Geometry item data holding curve data; freed with ProGeomitemdataFree.
ProError ProCurveDataGet(ProCurve curve, ProGeomitemdata** data);
ProError ProCurveToNURBS(ProCurve curve, ProCurvedata** nurbs);
ProError ProCurveDataFree(ProCurvedata** data);
ProError ProCurveXyzdataEval(ProCurve curve, double t, ProVector point, ProVector firstDerivative,
                             ProVector secondDerivative);
ProError ProCurveParamEval(ProCurve curve, const ProVector point, double* t);

using ProCurveComponentAction = ProError (*)(ProCurve composite, ProCurve component, int index, bool flipped,
                                             ProError status, void* data);
using ProCurveComponentFilter = ProError (*)(ProCurve composite, ProCurve component, int index, bool flipped,
                                             void* data);
// Visits the components of a composite curve in order.
ProError ProCurveCompVisit(ProCurve curve, ProCurveComponentAction action, ProCurveComponentFilter filter,
                           void* data);
