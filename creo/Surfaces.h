// Surfaces, their contours and quilts, and the data records that describe
// a surface's shape.
#pragma once

#include <vector>

#include "creo/Curves.h"
#include "creo/Handles.h"

struct ProGeomitemdata;

// Surface types.
constexpr int PRO_SRF_PLANE = 34;
constexpr int PRO_SRF_CYLINDER = 36;
constexpr int PRO_SRF_CONE = 37;
// Also a sphere: a torus whose first radius is 0.
constexpr int PRO_SRF_TORUS = 38;
constexpr int PRO_SRF_SPLINE = 40;
constexpr int PRO_SRF_RULED = 42;
constexpr int PRO_SRF_REVOLVED = 43;
constexpr int PRO_SRF_TABULATED_CYLINDER = 44;
constexpr int PRO_SRF_BSPLINE = 45;
constexpr int PRO_SRF_CYLINDRICAL_SPLINE = 48;

// Contour traversal.
constexpr int PRO_CONTOUR_OUTER = 1;
constexpr int PRO_CONTOUR_INNER = -1;

// Surface orientation: the normal points out of the material.
constexpr int PRO_SURF_ORIENT_OUT = 1;
constexpr int PRO_SURF_ORIENT_IN = -1;

// A bicubic Hermite surface through a grid of points (u-major: point (i, j)
// at index i * v count + j).
struct ProSplinesurfacedata {
  std::vector<double> uParams;
  std::vector<double> vParams;
  std::vector<double> points;        // 3 per grid point
  std::vector<double> uTangents;     // 3 per grid point
  std::vector<double> vTangents;     // 3 per grid point
  std::vector<double> uvDerivatives;  // 3 per grid point
};

// B-spline surface data, and the NURBS form of any surface:
// nu = u knots - u degree - 1 and nv = v knots - v degree - 1 control points,
// u-major (point (i, j) at index i * nv + j), each stored multiplied by its
// weight; weights are empty for a non-rational surface.
struct ProBsplinesurfacedata {
  int uDegree = 0;
  int vDegree = 0;
  std::vector<double> uKnots;
  std::vector<double> vKnots;
  std::vector<double> points;  // 3 per control point
  std::vector<double> weights;
};

// The shape of a surface. The analytic surfaces and the revolved, ruled,
// tabulated and cylindrical-spline surfaces live in the local frame e1, e2,
// e3 at origin; the surface type says which other members are used:
// cylinder radius; cone alpha (half-angle, radians); torus radius1 (centre
// circle) and radius2 (tube); spline and cylindrical spline (in the frame's
// cylindrical coordinates) spline; B-spline bspline; revolved (about e3)
// and tabulated cylinder (curve1 swept along e3) curve1; ruled curve1 and
// curve2.
struct ProSurfaceshapedata {
  ProVector e1{};
  ProVector e2{};
  ProVector e3{};
  ProVector origin{};
  double radius = 0;
  double alpha = 0;
  double radius1 = 0;
  double radius2 = 0;
  ProSplinesurfacedata spline;
  ProBsplinesurfacedata bspline;
  ProCurvedata curve1;
  ProCurvedata curve2;
};

struct ProSurfacedata {
  int type = 0;
  ProUvParam uvMin{};
  ProUvParam uvMax{};
  int orientation = 0;
  ProSurfaceshapedata shape;
  int id = 0;
  // Corners of the surface's extent in model coordinates.
  ProVector xyzMin{};
  ProVector xyzMax{};
};

// Surfaces.
ProError ProSurfaceInit(ProSolid owner, int id, ProSurface* surface);
ProError ProSurfaceIdGet(ProSurface surface, int* id);
ProError ProSurfaceTypeGet(ProSurface surface, int* type);
// Geometry item data holding surface data; freed with ProGeomitemdataFree.
ProError ProSurfaceDataGet(ProSurface surface, ProGeomitemdata** data);
// The NURBS form (type PRO_SRF_BSPLINE); freed with ProSurfaceDataFree.
ProError ProSurfaceToNURBS(ProSurface surface, ProSurfacedata** nurbs);
ProError ProSurfaceDataFree(ProSurfacedata** data);
// Point, first derivatives and unit normal at (u, v); each output may be null.
ProError ProSurfaceXyzdataEval(ProSurface surface, const ProUvParam uv, ProVector point, ProVector derivativeU,
                               ProVector derivativeV, ProVector normal);
// The parameters of the surface point nearest to the given point.
ProError ProSurfaceParamEval(ProSolid owner, ProSurface surface, const ProVector point, ProUvParam uv);
ProError ProSurfaceAreaEval(ProSurface surface, double* area);

// Surface data records built by the caller.
ProError ProSurfacedataAlloc(ProSurfacedata** data);
ProError ProSurfacedataMemoryFree(ProSurfacedata* data);
ProError TkSurfaceDataInit(int type, const ProUvParam uvMin, const ProUvParam uvMax, int orientation,
                           const ProSurfaceshapedata* shape, int id, ProSurfacedata* data);
// Each output may be null.
ProError TkSurfaceDataGet(const ProSurfacedata* data, ProUvParam uvMin, ProUvParam uvMax, int* orientation,
                          ProSurfaceshapedata* shape);

// Readers of the analytic shapes; each output may be null.
ProError TkPlaneDataGet(const ProSurfaceshapedata* shape, ProVector e1, ProVector e2, ProVector e3, ProVector origin);
ProError TkCylinderDataGet(const ProSurfaceshapedata* shape, ProVector e1, ProVector e2, ProVector e3,
                           ProVector origin, double* radius);
ProError TkConeDataGet(const ProSurfaceshapedata* shape, ProVector e1, ProVector e2, ProVector e3, ProVector origin,
                       double* alpha);
ProError TkTorusDataGet(const ProSurfaceshapedata* shape, ProVector e1, ProVector e2, ProVector e3, ProVector origin,
                        double* radius1, double* radius2);

// Builders of the other shapes; each copies what it is given.
ProError ProSplinesrfdataInit(const ProSplinesurfacedata* spline, ProSurfaceshapedata* shape);
ProError ProBsplinesrfdataInit(const ProBsplinesurfacedata* bspline, ProSurfaceshapedata* shape);
ProError TkRuledSurfaceDataInit(const ProVector e1, const ProVector e2, const ProVector e3, const ProVector origin,
                                const ProCurvedata* curve1, const ProCurvedata* curve2, ProSurfaceshapedata* shape);
ProError TkRevolvedSurfaceDataInit(const ProVector e1, const ProVector e2, const ProVector e3,
                                   const ProVector origin, const ProCurvedata* profile, ProSurfaceshapedata* shape);
ProError TkCylSplineSurfaceDataInit(const ProVector e1, const ProVector e2, const ProVector e3,
                                    const ProVector origin, const ProSplinesurfacedata* spline,
                                    ProSurfaceshapedata* shape);
ProError TkTabulatedCylinderDataInit(const ProVector e1, const ProVector e2, const ProVector e3,
                                     const ProVector origin, const ProCurvedata* directrix,
                                     ProSurfaceshapedata* shape);

// Contours of a surface.
using ProContourAction = ProError (*)(ProContour contour, ProError status, void* data);
using ProContourFilter = ProError (*)(ProContour contour, void* data);
using ProEdgeAction = ProError (*)(ProEdge edge, ProError status, void* data);
using ProEdgeFilter = ProError (*)(ProEdge edge, void* data);

ProError ProSurfaceContourVisit(ProSurface surface, ProContourAction action, ProContourFilter filter, void* data);
// PRO_CONTOUR_OUTER or PRO_CONTOUR_INNER.
ProError ProContourTraversalGet(ProContour contour, int* traversal);
// The outer contour that contains an inner one.
ProError ProContainingContourFind(ProSolid owner, ProContour inner, ProContour* container);
// The contour's edges, always in the same order.
ProError ProContourEdgeVisit(ProSurface surface, ProContour contour, ProEdgeAction action, ProEdgeFilter filter,
                             void* data);
ProError ProContourBoundbox3dCompute(ProSurface surface, ProContour contour, ProOutline box);

// Surfaces of a solid, quilts and their surfaces.
using ProSurfaceAction = ProError (*)(ProSurface surface, ProError status, void* data);
using ProSurfaceFilter = ProError (*)(ProSurface surface, void* data);
using ProQuiltAction = ProError (*)(ProQuilt quilt, ProError status, void* data);
using ProQuiltFilter = ProError (*)(ProQuilt quilt, void* data);

ProError ProSolidSurfaceVisit(ProSolid solid, ProSurfaceAction action, ProSurfaceFilter filter, void* data);
ProError ProSolidQuiltVisit(ProSolid solid, ProQuiltAction action, ProQuiltFilter filter, void* data);
ProError ProQuiltInit(ProSolid owner, int id, ProQuilt* quilt);
ProError ProQuiltIdGet(ProQuilt quilt, int* id);
ProError ProQuiltSurfaceVisit(ProQuilt quilt, ProSurfaceAction action, ProSurfaceFilter filter, void* data);
