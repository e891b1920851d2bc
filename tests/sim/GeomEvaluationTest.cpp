// Evaluation, projection, lengths, data records and NURBS forms through the
// TOOLKIT agree with OpenCASCADE's own geometry of the same faces and edges,
// to 1e-9 of the part's size.
#include "GeomTestSupport.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp.hxx>

#include <cmath>

#include "sim/creo/GeomItems.h"
#include "sim/creo/SampleBracket.h"
#include "sim/creo/SampleParts.h"

namespace sim {
namespace {

// With parts 100 across, kTolerance comes to 1e-7 in model units.
constexpr double kSize = 100;  // the parts' size: tolerances are relative to it
constexpr double kTolerance = 1e-9 * kSize;

gp_Pnt P(const ProVector v) { return {v[0], v[1], v[2]}; }
gp_Vec V(const ProVector v) { return {v[0], v[1], v[2]}; }

// Lists the solid's surfaces first, then appends each quilt's surfaces in quilt order, so
// quilt-only models are covered too.
std::vector<ProSurface> EverySurface(Model& model) {
  std::vector<ProSurface> surfaces = SolidSurfaces(MdlOf(model));
  for (ProQuilt quilt : Quilts(MdlOf(model))) {
    const auto more = QuiltSurfaces(quilt);
    surfaces.insert(surfaces.end(), more.begin(), more.end());
  }
  return surfaces;
}

TEST_F(GeomTest, SurfacePointsNormalsDerivativesAndProjectionsAgreeWithOpenCascade) {
  Model& bracket = BuildBracket();
  Model& splines = BuildSplineSurfaces(u"splines");
  Model& swept = BuildSweptSurfaces(u"swept");
  for (Model* model : {&bracket, &splines, &swept})
    for (ProSurface surface : EverySurface(*model)) {
      SCOPED_TRACE(IdOf(surface));
      ProGeomitemdata* data = nullptr;
      ASSERT_EQ(ProSurfaceDataGet(surface, &data), PRO_TK_NO_ERROR);
      // The record is copied before the data is freed. Freeing also sets the pointer to null, as
      // the next line checks.
      const ProSurfacedata box = *data->surface;
      ProGeomitemdataFree(&data);
      EXPECT_EQ(data, nullptr);
      for (double a : {0.1, 0.5, 0.9})
        for (double b : {0.2, 0.5, 0.8}) {
          // Nine interior points at fixed fractions of the uv box. For example, a = 0.1 on a u
          // range of [2, 12] gives u = 3.
          const ProUvParam uv = {box.uvMin[0] + a * (box.uvMax[0] - box.uvMin[0]),
                                 box.uvMin[1] + b * (box.uvMax[1] - box.uvMin[1])};
          ProVector point, du, dv, normal;
          ASSERT_EQ(ProSurfaceXyzdataEval(surface, uv, point, du, dv, normal), PRO_TK_NO_ERROR);
          const OnFace on = Locate(surface, P(point));
          EXPECT_LT(on.distance, kTolerance);
          // The normal is du x dv; with the orientation it points out of the material.
          EXPECT_LT((V(normal) - V(du).Crossed(V(dv)).Normalized()).Magnitude(), 1e-9);
          EXPECT_LT((V(normal) * box.orientation - on.outward).Magnitude(), 1e-9);
          // The derivatives are those of the parametrisation the box is in.
          const double h = 1e-6;
          ProVector ahead;
          const ProUvParam uvAhead = {uv[0], uv[1] + h};
          // Null outputs ask for the point alone.
          ProSurfaceXyzdataEval(surface, uvAhead, ahead, nullptr, nullptr, nullptr);
          EXPECT_LT(((gp_Vec(P(point), P(ahead)) / h) - V(dv)).Magnitude(), 1e-4 * (1 + V(dv).Magnitude()));
          // Projection finds the parameters back.
          ProUvParam found;
          ASSERT_EQ(ProSurfaceParamEval(MdlOf(*model), surface, point, found), PRO_TK_NO_ERROR);
          ProVector again;
          ProSurfaceXyzdataEval(surface, found, again, nullptr, nullptr, nullptr);
          // The re-evaluated point is compared, not the uv pair, so a different uv that maps to
          // the same point still passes.
          EXPECT_LT(P(again).Distance(P(point)), kTolerance);
        }
    }
}

TEST_F(GeomTest, EdgePointsLengthsAndProjectionsAgreeWithOpenCascade) {
  Model& bracket = BuildBracket();
  for (ProEdge edge : EdgesOf(EverySurface(bracket))) {
    SCOPED_TRACE(IdOf(edge));
    // OpenCASCADE's own curve of the same edge, against which the module's evaluation is checked.
    const BRepAdaptor_Curve curve(edge->edge);
    for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
      ProVector point;
      ASSERT_EQ(ProEdgeXyzdataEval(edge, t, point, nullptr, nullptr), PRO_TK_NO_ERROR);
      // The module's t runs from 0 to 1 and maps linearly onto the curve's own range. For example,
      // t = 0.25 on [2, 6] is parameter 3.
      EXPECT_LT(P(point).Distance(curve.Value(curve.FirstParameter() + t * (curve.LastParameter() - curve.FirstParameter()))),
                kTolerance);
      double found = -1;
      ASSERT_EQ(ProEdgeParamEval(edge, point, &found), PRO_TK_NO_ERROR);
      // Projecting the evaluated point must give back the t it came from.
      EXPECT_NEAR(found, t, 1e-7);
    }
    ProVector start, end;
    ProEdgeXyzdataEval(edge, 0, start, nullptr, nullptr);
    ProEdgeXyzdataEval(edge, 1, end, nullptr, nullptr);
    // t = 0 and t = 1 must land on the edge's first and last vertices.
    EXPECT_LT(P(start).Distance(BRep_Tool::Pnt(TopExp::FirstVertex(edge->edge))), 1e-7);
    EXPECT_LT(P(end).Distance(BRep_Tool::Pnt(TopExp::LastVertex(edge->edge))), 1e-7);
    double length = 0;
    ASSERT_EQ(ProEdgeLengthT1T2Eval(edge, 0, 1, &length), PRO_TK_NO_ERROR);
    const double theirs = GCPnts_AbscissaPoint::Length(curve);
    // The full length from t = 0 to 1 must match OpenCASCADE's arc length to a relative 1e-9.
    EXPECT_NEAR(length, theirs, 1e-9 * theirs);
    double half = 0;
    ProEdgeLengthT1T2Eval(edge, 0.5, 1, &half);
    // Only checks that the length from 0.5 to 1 is shorter than the whole, not that it is half.
    EXPECT_LT(half, length);
  }
}

// The NURBS form as the module rebuilds it: each stored control point
// divided by its weight.
Handle(Geom_BSplineCurve) Rebuilt(const ProBsplinedata& b) {
  // The pole count follows from the flat knot vector. For example, 8 knots of degree 3 give 4
  // poles, and so 12 coordinates.
  const int n = static_cast<int>(b.knots.size()) - b.degree - 1;
  EXPECT_EQ(b.points.size(), static_cast<size_t>(3 * n));
  TColgp_Array1OfPnt poles(1, n);
  TColStd_Array1OfReal weights(1, n);
  for (int i = 0; i < n; ++i) {
    // Empty weights mean a non-rational form, so every weight is taken as 1.
    const double w = b.weights.empty() ? 1.0 : b.weights[i];
    // Stored points carry their weight, so dividing by w gives the pole.
    poles(i + 1) = gp_Pnt(b.points[3 * i] / w, b.points[3 * i + 1] / w, b.points[3 * i + 2] / w);
    weights(i + 1) = w;
  }
  TColStd_Array1OfReal flat(1, static_cast<int>(b.knots.size()));
  for (size_t k = 0; k < b.knots.size(); ++k) flat(static_cast<int>(k) + 1) = b.knots[k];
  // BSplCLib splits the flat vector into distinct knots and multiplicities. For example,
  // {0,0,0,0,1,1,1,1} becomes knots {0,1} with multiplicities {4,4}.
  TColStd_Array1OfReal knots(1, BSplCLib::KnotsLength(flat));
  TColStd_Array1OfInteger multiplicities(1, knots.Length());
  BSplCLib::Knots(flat, knots, multiplicities);
  // Without weights, the non-rational constructor is used.
  return b.weights.empty() ? new Geom_BSplineCurve(poles, knots, multiplicities, b.degree)
                           : new Geom_BSplineCurve(poles, weights, knots, multiplicities, b.degree);
}

Handle(Geom_BSplineSurface) Rebuilt(const ProBsplinesurfacedata& b) {
  const int nu = static_cast<int>(b.uKnots.size()) - b.uDegree - 1;
  const int nv = static_cast<int>(b.vKnots.size()) - b.vDegree - 1;
  EXPECT_EQ(b.points.size(), static_cast<size_t>(3 * nu * nv));
  TColgp_Array2OfPnt poles(1, nu, 1, nv);
  TColStd_Array2OfReal weights(1, nu, 1, nv);
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      // Points are stored with u as the outer index. For example, with nv = 3, pole (1, 2) is k =
      // 5, at coordinates 15 to 17.
      const int k = i * nv + j;
      const double w = b.weights.empty() ? 1.0 : b.weights[k];
      poles(i + 1, j + 1) = gp_Pnt(b.points[3 * k] / w, b.points[3 * k + 1] / w, b.points[3 * k + 2] / w);
      weights(i + 1, j + 1) = w;
    }
  const auto knotsOf = [](const std::vector<double>& flatKnots, TColStd_Array1OfReal& knots,
                          TColStd_Array1OfInteger& multiplicities) {
    TColStd_Array1OfReal flat(1, static_cast<int>(flatKnots.size()));
    for (size_t k = 0; k < flatKnots.size(); ++k) flat(static_cast<int>(k) + 1) = flatKnots[k];
    // Resize with false drops the old contents; the arrays only need the distinct-knot count.
    knots.Resize(1, BSplCLib::KnotsLength(flat), false);
    multiplicities.Resize(1, knots.Length(), false);
    BSplCLib::Knots(flat, knots, multiplicities);
  };
  // The arrays start at size one and are resized by knotsOf.
  TColStd_Array1OfReal uKnots(1, 1), vKnots(1, 1);
  TColStd_Array1OfInteger uMults(1, 1), vMults(1, 1);
  knotsOf(b.uKnots, uKnots, uMults);
  knotsOf(b.vKnots, vKnots, vMults);
  return b.weights.empty() ? new Geom_BSplineSurface(poles, uKnots, vKnots, uMults, vMults, b.uDegree, b.vDegree)
                           : new Geom_BSplineSurface(poles, weights, uKnots, vKnots, uMults, vMults, b.uDegree, b.vDegree);
}

TEST_F(GeomTest, NurbsFormsRebuiltWithTheirWeightsLieOnTheGeometry) {
  Model& bracket = BuildBracket();
  Model& splines = BuildSplineSurfaces(u"splines");
  Model& swept = BuildSweptSurfaces(u"swept");
  int rational = 0;
  for (Model* model : {&bracket, &splines, &swept})
    for (ProSurface surface : EverySurface(*model)) {
      SCOPED_TRACE(IdOf(surface));
      ProSurfacedata* nurbs = nullptr;
      ASSERT_EQ(ProSurfaceToNURBS(surface, &nurbs), PRO_TK_NO_ERROR);
      // Counts the surfaces whose NURBS form carries weights.
      rational += !nurbs->shape.bspline.weights.empty();
      const Handle(Geom_BSplineSurface) rebuilt = Rebuilt(nurbs->shape.bspline);
      // These fractions include 0 and 1, so the box's edges are sampled too.
      for (double a : {0.0, 0.3, 0.7, 1.0})
        for (double b : {0.0, 0.4, 1.0}) {
          const double u = nurbs->uvMin[0] + a * (nurbs->uvMax[0] - nurbs->uvMin[0]);
          const double v = nurbs->uvMin[1] + b * (nurbs->uvMax[1] - nurbs->uvMin[1]);
          // Each rebuilt point must lie on the face within tolerance.
          EXPECT_LT(Locate(surface, rebuilt->Value(u, v)).distance, kTolerance);
        }
      ASSERT_EQ(ProSurfaceDataFree(&nurbs), PRO_TK_NO_ERROR);
    }
  EXPECT_GT(rational, 10) << "cylinders, cones, tori and the rational spline carry weights";

  for (ProEdge edge : EdgesOf(EverySurface(bracket))) {
    SCOPED_TRACE(IdOf(edge));
    ProCurvedata* nurbs = nullptr;
    ASSERT_EQ(ProEdgeToNURBS(edge, &nurbs), PRO_TK_NO_ERROR);
    const Handle(Geom_BSplineCurve) rebuilt = Rebuilt(nurbs->bspline);
    // The curve form's knots are normalised to [0, 1], the same range as the edge's t.
    EXPECT_DOUBLE_EQ(nurbs->bspline.knots.front(), 0);
    EXPECT_DOUBLE_EQ(nurbs->bspline.knots.back(), 1);
    for (double t : {0.0, 1.0}) {
      ProVector point;
      ProEdgeXyzdataEval(edge, t, point, nullptr, nullptr);
      // Only the ends are matched by parameter.
      EXPECT_LT(rebuilt->Value(t).Distance(P(point)), kTolerance) << "the form runs from the edge's start to its end";
    }
    const BRepAdaptor_Curve curve(edge->edge);
    for (double s : {0.2, 0.5, 0.8}) {
      // Inside the edge the rebuilt form's parameter need not equal t, so interior points are
      // projected onto the underlying 3D curve instead.
      GeomAPI_ProjectPointOnCurve on(rebuilt->Value(s), curve.Curve().Curve());
      // Asserted so that LowerDistance is only read once a projection has been found.
      ASSERT_GT(on.NbPoints(), 0);
      EXPECT_LT(on.LowerDistance(), kTolerance);
    }
    ProCurveDataFree(&nurbs);
  }
}

TEST_F(GeomTest, SurfaceRecordsDescribeTheAnalyticShapes) {
  Model& bracket = BuildBracket();
  // One count each for planes, cylinders, cones and tori, in that order.
  int seen[4] = {};
  for (ProSurface surface : SolidSurfaces(MdlOf(bracket))) {
    ProGeomitemdata* data = nullptr;
    ASSERT_EQ(ProSurfaceDataGet(surface, &data), PRO_TK_NO_ERROR);
    ProSurfacedata* record = nullptr;
    ASSERT_EQ(ProSurfacedataAlloc(&record), PRO_TK_NO_ERROR);
    const ProSurfacedata& given = *data->surface;
    // Builds a fresh record from the given record's fields, then reads it back through
    // TkSurfaceDataGet.
    ASSERT_EQ(TkSurfaceDataInit(given.type, given.uvMin, given.uvMax, given.orientation, &given.shape, given.id, record),
              PRO_TK_NO_ERROR);
    ProUvParam uvMin, uvMax;
    int orientation = 0;
    ProSurfaceshapedata shape;
    ASSERT_EQ(TkSurfaceDataGet(record, uvMin, uvMax, &orientation, &shape), PRO_TK_NO_ERROR);
    ProVector e1, e2, e3, origin;
    // A corner of the face in its own parameters, and where it is.
    ProVector corner;
    // The face's point at uvMin, used to check each shape's defining relation.
    ProSurfaceXyzdataEval(surface, uvMin, corner, nullptr, nullptr, nullptr);
    const gp_Vec fromOrigin(gp_Pnt(origin[0], origin[1], origin[2]), P(corner));
    switch (given.type) {
      case PRO_SRF_PLANE:
        TkPlaneDataGet(&shape, e1, e2, e3, origin);
        // On a plane, the vector from origin to the corner is perpendicular to e3.
        EXPECT_NEAR(gp_Vec(gp_Pnt(origin[0], origin[1], origin[2]), P(corner)).Dot(V(e3)), 0, kTolerance);
        ++seen[0];
        break;
      case PRO_SRF_CYLINDER: {
        double radius = 0;
        TkCylinderDataGet(&shape, e1, e2, e3, origin, &radius);
        const gp_Vec d(gp_Pnt(origin[0], origin[1], origin[2]), P(corner));
        // The distance from the axis is |d x e3|, with e3 taken as the axis direction.
        EXPECT_NEAR(d.Crossed(V(e3)).Magnitude(), radius, kTolerance) << "the corner lies at the radius from the axis";
        ++seen[1];
        break;
      }
      case PRO_SRF_CONE: {
        double alpha = 0;
        TkConeDataGet(&shape, e1, e2, e3, origin, &alpha);
        // Parametrised by the distance along the axis from the apex: the
        // radius at v is v tan(alpha).
        const gp_Vec d(gp_Pnt(origin[0], origin[1], origin[2]), P(corner));
        // The corner's distance along the axis equals its v, and its distance from the axis equals
        // |v tan(alpha)|.
        EXPECT_NEAR(d.Dot(V(e3)), uvMin[1], kTolerance);
        EXPECT_NEAR(d.Crossed(V(e3)).Magnitude(), std::abs(uvMin[1] * std::tan(alpha)), kTolerance);
        // A 90-degree countersink has a half-angle of 45 degrees, pi/4.
        EXPECT_NEAR(std::abs(alpha), M_PI / 4, 1e-12) << "the countersink's 90 degrees";
        ++seen[2];
        break;
      }
      case PRO_SRF_TORUS: {
        double r1 = 0, r2 = 0;
        TkTorusDataGet(&shape, e1, e2, e3, origin, &r1, &r2);
        // The major radius is 12 + 3 = 15, and the minor radius is the round's 3.
        EXPECT_NEAR(r1, 12 + 3, 1e-12) << "the boss's radius plus the round's";
        EXPECT_NEAR(r2, 3, 1e-12);
        ++seen[3];
        break;
      }
    }
    // The orientation must come back unchanged through the Tk record.
    EXPECT_EQ(orientation, given.orientation);
    ProSurfacedataMemoryFree(record);
    ProGeomitemdataFree(&data);
  }
  // Each of the four analytic kinds must appear on the bracket at least once.
  for (int kind : seen) EXPECT_GT(kind, 0);
}

TEST_F(GeomTest, ASplineSurfaceCarriesItsOwnDataAndATrimmedOneConvertsToItsFace) {
  Model& splines = BuildSplineSurfaces(u"splines");
  const auto quilts = Quilts(MdlOf(splines));
  ASSERT_EQ(quilts.size(), 3u);
  struct Expected {
    bool knotsMatchBox;
    // The first quilt's knots span its box. The second's do not, since it is trimmed. The third
    // also carries weights.
    bool rational;
  } const expected[] = {{true, false}, {false, false}, {true, true}};
  for (size_t q = 0; q < quilts.size(); ++q) {
    SCOPED_TRACE(q);
    const ProSurface surface = QuiltSurfaces(quilts[q]).front();
    ProGeomitemdata* data = nullptr;
    ASSERT_EQ(ProSurfaceDataGet(surface, &data), PRO_TK_NO_ERROR);
    const ProSurfacedata& record = *data->surface;
    EXPECT_EQ(record.type, PRO_SRF_BSPLINE);
    const ProBsplinesurfacedata& own = record.shape.bspline;
    // Compares the first and last knots in u and v with the uv box, to within 1e-12.
    const bool matches = std::abs(own.uKnots.front() - record.uvMin[0]) < 1e-12 &&
                         std::abs(own.uKnots.back() - record.uvMax[0]) < 1e-12 &&
                         std::abs(own.vKnots.front() - record.uvMin[1]) < 1e-12 &&
                         std::abs(own.vKnots.back() - record.uvMax[1]) < 1e-12;
    EXPECT_EQ(matches, expected[q].knotsMatchBox);
    EXPECT_EQ(!own.weights.empty(), expected[q].rational);
    ProSurfacedata* nurbs = nullptr;
    ASSERT_EQ(ProSurfaceToNURBS(surface, &nurbs), PRO_TK_NO_ERROR);
    // Even when the surface's own knots exceed its box, the NURBS form is cut to the face's box.
    EXPECT_NEAR(nurbs->shape.bspline.uKnots.front(), record.uvMin[0], 1e-12) << "the NURBS form spans the face";
    EXPECT_NEAR(nurbs->shape.bspline.uKnots.back(), record.uvMax[0], 1e-12);
    ProSurfaceDataFree(&nurbs);
    ProGeomitemdataFree(&data);
  }
}

TEST_F(GeomTest, SweptSurfacesCarryTheirProfileInTheirFrame) {
  Model& swept = BuildSweptSurfaces(u"swept");
  const auto quilts = Quilts(MdlOf(swept));
  ASSERT_EQ(quilts.size(), 2u);
  // The first quilt is tabulated and the second is revolved.
  const int types[] = {PRO_SRF_TABULATED_CYLINDER, PRO_SRF_REVOLVED};
  for (size_t q = 0; q < 2; ++q) {
    const auto surfaces = QuiltSurfaces(quilts[q]);
    ASSERT_EQ(surfaces.size(), 1u);
    ProGeomitemdata* data = nullptr;
    ASSERT_EQ(ProSurfaceDataGet(surfaces[0], &data), PRO_TK_NO_ERROR);
    const ProSurfaceshapedata& shape = data->surface->shape;
    EXPECT_EQ(data->surface->type, types[q]);
    ASSERT_EQ(shape.curve1.type, PRO_CURVE_BSPLINE);
    // The profile's first pole is its first point: back in model
    // coordinates it lies on the surface.
    const auto& pole = shape.curve1.bspline.points;
    // The pole's coordinates are in the surface's frame. Origin + x e1 + y e2 + z e3 brings them
    // into model space.
    const gp_Pnt model = P(shape.origin).Translated(V(shape.e1) * pole[0] + V(shape.e2) * pole[1] + V(shape.e3) * pole[2]);
    EXPECT_LT(Locate(surfaces[0], model).distance, kTolerance);
    ProGeomitemdataFree(&data);
  }
}

TEST_F(GeomTest, ArcAndCircleDataPlaceTheirEnds) {
  Model& bracket = BuildBracket();
  int arcs = 0;
  for (ProEdge edge : EdgesOf(SolidSurfaces(MdlOf(bracket)))) {
    ProGeomitemdata* data = nullptr;
    ASSERT_EQ(ProEdgeDataGet(edge, &data), PRO_TK_NO_ERROR);
    const ProCurvedata& curve = *data->curve;
    int type = 0;
    ProEdgeTypeGet(edge, &type);
    // The type in the data record must agree with ProEdgeTypeGet.
    EXPECT_EQ(curve.type, type);
    if (curve.type == PRO_CURVE_ARC) {
      const ProArcdata& arc = curve.arc;
      EXPECT_GT(arc.endAngle, arc.startAngle);
      for (auto [t, angle] : {std::pair{0.0, arc.startAngle}, std::pair{1.0, arc.endAngle}}) {
        ProVector point;
        ProEdgeXyzdataEval(edge, t, point, nullptr, nullptr);
        // An arc's point at an angle is origin + r cos(angle) vector1 + r sin(angle) vector2. For
        // example, at angle 0 it is origin + r vector1.
        const gp_Pnt expected = P(arc.origin).Translated(V(arc.vector1) * (arc.radius * std::cos(angle)) +
                                                         V(arc.vector2) * (arc.radius * std::sin(angle)));
        EXPECT_LT(expected.Distance(P(point)), kTolerance);
      }
      ++arcs;
    } else if (curve.type == PRO_CURVE_LINE) {
      ProVector start;
      ProEdgeXyzdataEval(edge, 0, start, nullptr, nullptr);
      // A line's end1 is its point at t = 0.
      EXPECT_LT(P(curve.line.end1).Distance(P(start)), kTolerance);
    }
    ProGeomitemdataFree(&data);
  }
  // More than ten arcs are expected, counting the split circles of the boss, the holes and the
  // rounds.
  EXPECT_GT(arcs, 10) << "the split circles of the boss, the holes and the rounds";
}

}  // namespace
}  // namespace sim
