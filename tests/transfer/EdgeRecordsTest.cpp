// Edge and datum curve records: each edge's and curve's entity kind, and
// reals that reproduce the points the session evaluates; the arc's normal
// rule; the polyline of the per-surface facet mode; and what an edge becomes
// when its data can't be read.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "NurbsEvaluation.h"
#include "RecordFixture.h"
#include "sim/creo/Array.h"
#include "sim/creo/ModelBuilder.h"
#include "sim/creo/SampleBracket.h"
#include "sim/creo/SampleParts.h"
#include "sim/creo/FeatureDatum.h"
#include "transfer/CurveItemCalls.h"
#include "transfer/CurveRecordArrays.h"
#include "transfer/HostEntityKind.h"

namespace {

using Reals = std::vector<double>;

// Reads three consecutive reals starting at index i; callers pass the offset where a point begins
// in a record.
Xyz At(const Reals& r, std::size_t i) { return {r[i], r[i + 1], r[i + 2]}; }
// Uses the three-argument std::hypot from C++17.
double Distance(const Xyz& a, const Xyz& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

template <class Item>
Xyz SessionPoint(Item item, double t) {
  ProVector p{};
  EXPECT_EQ(CurveItemCalls<Item>::PointAt(item, t, p), PRO_TK_NO_ERROR);
  return {p[0], p[1], p[2]};
}

constexpr double kTolerance = 1e-9 * 100;  // 1e-9 of the parts' size
// Parameters in 0..1 at which the tests compare points; both ends are included.
constexpr double kSamples[] = {0.0, 0.25, 0.5, 0.8, 1.0};

// Checks that the record of an edge or curve gives the item's points.
template <class Item>
void ExpectReproduces(const simhost::EntityRecord& e, Item item) {
  // Every record kind starts with the parameter range 0 to 1.
  ASSERT_GE(e.reals.size(), 2u);
  EXPECT_EQ(e.reals[0], 0.0);
  EXPECT_EQ(e.reals[1], 1.0);
  switch (e.kind) {
    case entity_kind::kLine:
      // Line layout: two range reals, the start at 2..4 and the end at 5..7, which makes 8 reals;
      // ints holds the single value 1.
      ASSERT_EQ(e.reals.size(), 8u);
      EXPECT_EQ(e.ints, std::vector<std::int32_t>{1});
      EXPECT_LT(Distance(At(e.reals, 2), SessionPoint(item, 0)), kTolerance);
      EXPECT_LT(Distance(At(e.reals, 5), SessionPoint(item, 1)), kTolerance);
      break;
    case entity_kind::kArc: {
      // Arc layout: the range, the start at 2, the end at 5, the centre at 8, the normal at 11 and
      // the radius at 14, which makes 15 reals.
      ASSERT_EQ(e.reals.size(), 15u);
      EXPECT_EQ(e.ints, std::vector<std::int32_t>{1});
      EXPECT_LT(Distance(At(e.reals, 2), SessionPoint(item, 0)), kTolerance);
      EXPECT_LT(Distance(At(e.reals, 5), SessionPoint(item, 1)), kTolerance);
      const Xyz centre = At(e.reals, 8), normal = At(e.reals, 11);
      for (double t : kSamples) {
        const Xyz p = SessionPoint(item, t);
        // Each sample lies at the radius from the centre, and its offset from the centre has no
        // component along the normal, so it lies in the arc's plane.
        EXPECT_NEAR(Distance(p, centre), e.reals[14], kTolerance) << "at " << t;
        double along = 0;
        for (int k = 0; k < 3; ++k) along += (p[k] - centre[k]) * normal[k];
        EXPECT_NEAR(along, 0, kTolerance) << "at " << t;
      }
      break;
    }
    case entity_kind::kNurbsCurve: {
      // ints[5] is the point count n, ints[6] the knot count k, ints[7] the degree, and ints[1]
      // equal to 1 marks a rational curve. For example, degree 3 with 8 knots gives n = 4 points.
      ASSERT_EQ(e.ints.size(), 8u);
      const std::size_t n = e.ints[5], k = e.ints[6];
      const int degree = e.ints[7];
      const bool rational = e.ints[1] == 1;
      EXPECT_EQ(n, k - degree - 1);
      // Four leading reals, then 3n coordinates, k knots and, if rational, n weights: for the
      // non-rational example, 4 + 12 + 8 = 24.
      ASSERT_EQ(e.reals.size(), 4 + 3 * n + k + (rational ? n : 0));
      EXPECT_EQ(Reals(e.reals.begin(), e.reals.begin() + 4), (Reals{0, 1, 0, 1e-6}));
      std::vector<Xyz> points;
      for (std::size_t i = 0; i < n; ++i) points.push_back(At(e.reals, 4 + 3 * i));
      const Reals knots(e.reals.begin() + 4 + 3 * n, e.reals.begin() + 4 + 3 * n + k);
      // Control points follow the four leading reals, knots follow the points, and weights are the
      // last n reals.
      const Reals weights = rational ? Reals(e.reals.end() - n, e.reals.end()) : Reals{};
      // A converted conic runs at another pace than the item's t: the ends
      // match, and every point lies on the item.
      EXPECT_LT(Distance(CurvePoint(knots, degree, points, weights, 0), SessionPoint(item, 0)), kTolerance);
      EXPECT_LT(Distance(CurvePoint(knots, degree, points, weights, 1), SessionPoint(item, 1)), kTolerance);
      for (double t : kSamples) {
        const Xyz p = CurvePoint(knots, degree, points, weights, t);
        const ProVector at{p[0], p[1], p[2]};
        double nearest = 0;
        // ParameterOf finds the item parameter nearest to the NURBS point, and the item's point
        // there must match within tolerance.
        ASSERT_EQ(CurveItemCalls<Item>::ParameterOf(item, at, &nearest), PRO_TK_NO_ERROR);
        EXPECT_LT(Distance(p, SessionPoint(item, nearest)), kTolerance) << "at " << t;
        // A B-spline's own data runs at the item's pace.
        if (TypeOf(item) == PRO_CURVE_BSPLINE) {
          EXPECT_LT(Distance(p, SessionPoint(item, t)), kTolerance) << "at " << t;
        }
      }
      break;
    }
    default:
      ADD_FAILURE() << "kind " << e.kind;
  }
}

// The record kind expected for a session curve type: circles and arcs share the arc kind, and
// every type other than line, arc or circle expects NURBS.
LONG KindOfType(int type) {
  switch (type) {
    case PRO_CURVE_LINE:
      return entity_kind::kLine;
    case PRO_CURVE_ARC:
    case PRO_CURVE_CIRCLE:
      return entity_kind::kArc;
    default:
      return entity_kind::kNurbsCurve;
  }
}

class EdgeRecordsTest : public RecordTest {
 protected:
  // Sends every edge of the model; the kinds met, once each.
  std::set<LONG> CheckEveryEdge() {
    std::set<LONG> kinds;
    // An edge with no record is reported and skipped. A rational NURBS edge also adds the negated
    // kind, so the set tells rational edges from non-rational ones.
    for (ProEdge edge : Edges()) {
      SCOPED_TRACE("edge " + std::to_string(IdOf(edge)) + " type " + std::to_string(TypeOf(edge)));
      ComPtr<HostEntity> entity = EdgeOf(edge);
      if (!entity) {
        ADD_FAILURE() << "no record";
        continue;
      }
      const simhost::EntityRecord& e = RecordOf(entity.Get());
      EXPECT_EQ(e.kind, KindOfType(TypeOf(edge)));
      EXPECT_TRUE(e.evaluator);
      ExpectReproduces(e, edge);
      kinds.insert(e.kind);
      if (e.kind == entity_kind::kNurbsCurve && e.ints[1] == 1) kinds.insert(-entity_kind::kNurbsCurve);
    }
    return kinds;
  }
};

TEST_F(EdgeRecordsTest, EveryEdgeOfTheBracketReproducesItsCurve) {
  Use(sim::BuildBracket());
  const std::set<LONG> kinds = CheckEveryEdge();
  // The bracket must show at least one edge of each of the three kinds.
  for (LONG kind : {entity_kind::kLine, entity_kind::kArc, entity_kind::kNurbsCurve})
    EXPECT_TRUE(kinds.count(kind)) << "no edge of kind " << kind;
}

TEST_F(EdgeRecordsTest, EdgesOfARationalSurfaceSendTheirWeightsLast) {
  Use(sim::BuildSplineSurfaces(u"SPLINES"));
  // Passes as soon as one rational edge is met among the spline part's edges.
  EXPECT_TRUE(CheckEveryEdge().count(-entity_kind::kNurbsCurve)) << "no rational edge was met";
}

TEST_F(EdgeRecordsTest, DatumCurvesReproduceTheirCurves) {
  // The arc passes through (10,0,0), (10/√2, 10/√2, 0) and (0,10,0), all on a circle of radius 10
  // about the origin; the circle's normal (0,1,1) is not of unit length.
  sim::Model& model = sim::ModelBuilder::Part(u"CURVES")
                          .Feature(u"LINE", sim::kFeatureDatumCurve, sim::FeatureDatumLine({0, 0, 0}, {10, 5, 2}))
                          .Feature(u"ARC", sim::kFeatureDatumCurve,
                                   sim::FeatureDatumArc({10, 0, 0}, {7.0710678118654755, 7.0710678118654755, 0}, {0, 10, 0}))
                          .Feature(u"CIRCLE", sim::kFeatureDatumCurve, sim::FeatureDatumCircle({5, 5, 5}, {0, 1, 1}, 4.0))
                          .Feature(u"SPLINE", sim::kFeatureDatumCurve,
                                   sim::FeatureDatumSpline({{0, 0, 0}, {5, 3, 1}, {9, -2, 4}, {14, 0, 0}}))
                          .Feature(u"TRACE", sim::kFeatureDatumCurve, sim::FeatureDatumPolyline({{0, 0, 0}, {5, 0, 0}, {5, 5, 0}}))
                          .Build();
  Use(model);
  std::vector<LONG> kinds;
  for (ProCurve curve : Curves()) {
    SCOPED_TRACE("curve " + std::to_string(IdOf(curve)) + " type " + std::to_string(TypeOf(curve)));
    ComPtr<HostEntity> entity = CurveOf(curve);
    ASSERT_TRUE(entity);
    const simhost::EntityRecord& e = RecordOf(entity.Get());
    EXPECT_TRUE(e.evaluator);
    ExpectReproduces(e, curve);
    kinds.push_back(e.kind);
  }
  // The composite curve goes in its NURBS form; its two segments are lines.
  EXPECT_EQ(kinds, (std::vector<LONG>{entity_kind::kLine, entity_kind::kArc, entity_kind::kArc,
                                      entity_kind::kNurbsCurve, entity_kind::kNurbsCurve, entity_kind::kLine,
                                      entity_kind::kLine}));
}

TEST(ArcRecordReals, TheNormalFollowsTheItemAndTheArcsDirection) {
  ProCurvedata arc;
  arc.type = PRO_CURVE_ARC;
  arc.arc = {{1, 2, 3}, {2, 0, 0}, {0, 3, 0}, 0, std::acos(-1.0) / 2, 4};  // A and B not of unit length
  ProCurvedata backwards = arc;
  // Swapping the angles makes the same arc run from π/2 back to 0.
  std::swap(backwards.arc.startAngle, backwards.arc.endAngle);
  ProCurvedata circle;
  circle.type = PRO_CURVE_CIRCLE;
  circle.circle = {{1, 2, 3}, {0, 0.6, 0.8}, 5};
  struct Case {
    const char* what;
    const ProCurvedata* data;
    ArcNormalRule rule;
    Xyz normal;
    double radius;
  };
  // The edge rule gives (0,0,-1) in both directions, the curve rule flips to (0,0,1) for the
  // backwards arc, and a circle keeps its own normal (0,0.6,0.8) under either rule.
  const Case cases[] = {
      {"edge arc", &arc, ArcNormalRule::kEdge, {0, 0, -1}, 4},
      {"edge arc running backwards", &backwards, ArcNormalRule::kEdge, {0, 0, -1}, 4},
      {"curve arc", &arc, ArcNormalRule::kCurve, {0, 0, -1}, 4},
      {"curve arc running backwards", &backwards, ArcNormalRule::kCurve, {0, 0, 1}, 4},
      {"edge circle", &circle, ArcNormalRule::kEdge, {0, 0.6, 0.8}, 5},
      {"curve circle", &circle, ArcNormalRule::kCurve, {0, 0.6, 0.8}, 5},
  };
  // Both points lie at distance 4 from the centre (1,2,3). The expected reals copy them unchanged:
  // start at 2..4, end at 5..7, then the centre at 8..10.
  const ProVector start{5, 2, 3}, end{1, 6, 3};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reals reals;
    ASSERT_TRUE(ArcRecordReals(*c.data, start, end, c.rule, reals));
    EXPECT_EQ(reals, (Reals{0, 1, 5, 2, 3, 1, 6, 3, 1, 2, 3, c.normal[0], c.normal[1], c.normal[2], c.radius}));
  }
  ProCurvedata line;
  line.type = PRO_CURVE_LINE;
  Reals reals;
  // Line data is not arc data, so ArcRecordReals answers false.
  EXPECT_FALSE(ArcRecordReals(line, start, end, ArcNormalRule::kEdge, reals));
}

TEST_F(EdgeRecordsTest, FacetsPerSurfaceSendCurvedEdgesAsPolylines) {
  // The second argument to Use is the geometry mode; 1 sends curved edges as polylines.
  Use(sim::BuildCylinderPart(u"PIN"), 1);
  // The live array count is taken before the loop so that any tessellation array left unfreed
  // shows at the end.
  const int arrays = sim::LiveArrayCount();
  int polylines = 0, lines = 0;
  for (ProEdge edge : Edges()) {
    ComPtr<HostEntity> entity = EdgeOf(edge);
    ASSERT_TRUE(entity);
    const simhost::EntityRecord& e = RecordOf(entity.Get());
    // Straight edges stay line records in this mode.
    if (TypeOf(edge) == PRO_CURVE_LINE) {
      EXPECT_EQ(e.kind, entity_kind::kLine);
      ++lines;
      continue;
    }
    ASSERT_EQ(e.kind, entity_kind::kEdgePolyline);
    ++polylines;
    ProVector* points = nullptr;
    int count = 0;
    ASSERT_EQ(ProEdgeTessellationGet(edge, &points, &count), PRO_TK_NO_ERROR);
    // ints is {count, 0, 0}, and the reals are the tessellation points flattened one xyz after
    // another, so 5 points give 15 reals.
    EXPECT_EQ(e.ints, (std::vector<std::int32_t>{count, 0, 0}));
    ASSERT_EQ(e.reals.size(), 3u * count);
    for (int i = 0; i < count; ++i)
      for (int k = 0; k < 3; ++k) EXPECT_EQ(e.reals[3 * i + k], points[i][k]);
    // The test frees its own copy so that the final count reflects only the arrays the collector
    // allocated.
    ProArrayFree(&points);
    // The collector keeps the last edge record it made in edgeEntity.
    EXPECT_EQ(collector->edgeEntity.Get(), entity.Get());
  }
  EXPECT_GT(polylines, 0);
  EXPECT_GT(lines, 0);
  EXPECT_EQ(sim::LiveArrayCount(), arrays) << "a tessellation array was not freed";
}

TEST_F(EdgeRecordsTest, AnEdgeWhoseDataFailsFallsToTheNextRecord) {
  sim::Model& model = sim::BuildBracket();
  struct Case {
    const char* what;
    int edgeType;
    int geometryMode;
    const char* failing;
    LONG kind;  // 0: no record
  };
  // A failing line or arc call falls back to NURBS, a failing B-spline read gives the other-edge
  // kind, and a failing NURBS form of an arc keeps the arc. A failing ProEdgeInit or tessellation
  // gives E_FAIL and no record.
  const Case cases[] = {
      {"line data", PRO_CURVE_LINE, 0, "ProEdgeDataGet", entity_kind::kNurbsCurve},
      {"B-spline data", PRO_CURVE_BSPLINE, 0, "ProEdgeDataGet", entity_kind::kOtherEdge},
      {"arc end point", PRO_CURVE_ARC, 0, "ProEdgeXyzdataEval", entity_kind::kNurbsCurve},
      {"NURBS form of an arc", PRO_CURVE_ARC, 0, "ProEdgeToNURBS", entity_kind::kArc},
      {"edge", PRO_CURVE_LINE, 0, "ProEdgeInit", 0},
      {"tessellation", PRO_CURVE_ARC, 1, "ProEdgeTessellationGet", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Use(model, c.geometryMode);
    ProEdge edge = nullptr;
    // The last edge of the wanted type wins.
    for (ProEdge candidate : Edges())
      if (TypeOf(candidate) == c.edgeType) edge = candidate;
    ASSERT_TRUE(edge);
    CreoFaults().FailOnce(c.failing, PRO_TK_GENERAL_ERROR);
    ComPtr<HostEntity> entity;
    const HRESULT hr = collector->MakeEdgeRecord(builder.Get(), IdOf(edge), entity.Put());
    // Clearing the injector keeps a fault the call did not consume from carrying over into the
    // next case.
    CreoFaults().Clear();
    if (c.kind == 0) {
      EXPECT_EQ(hr, E_FAIL);
      EXPECT_FALSE(entity);
      continue;
    }
    ASSERT_EQ(hr, S_OK);
    const simhost::EntityRecord& e = RecordOf(entity.Get());
    EXPECT_EQ(e.kind, c.kind);
    if (c.kind == entity_kind::kOtherEdge) {
      // An other-edge record holds only ints {1} and the range reals.
      EXPECT_EQ(e.ints, std::vector<std::int32_t>{1});
      EXPECT_EQ(e.reals, (Reals{0, 1}));
    } else {
      ExpectReproduces(e, edge);
    }
  }
}

TEST_F(EdgeRecordsTest, ADatumCurveInTheXYPlane) {
  sim::Model& model =
      sim::ModelBuilder::Part(u"PLANAR")
          .Feature(u"FLAT", sim::kFeatureDatumCurve, sim::FeatureDatumSpline({{0, 0, 0}, {5, 3, 0}, {9, -2, 0}}))
          .Feature(u"RAISED", sim::kFeatureDatumCurve, sim::FeatureDatumLine({0, 0, 0.001}, {10, 0, 0.001}))
          .Feature(u"TILTED", sim::kFeatureDatumCurve, sim::FeatureDatumArc({10, 0, 0}, {0, 10, 1}, {-10, 0, 0}))
          .Build();
  Use(model);
  std::vector<bool> inPlane;
  // FLAT lies wholly at z 0, so it answers true; RAISED sits at z 0.001 and answers false; TILTED
  // passes through z 1 and answers false.
  for (ProCurve curve : Curves()) inPlane.push_back(collector->CurveLiesInXYPlane(curve));
  EXPECT_EQ(inPlane, (std::vector<bool>{true, false, false}));
  // A point that can't be evaluated answers false.
  CreoFaults().FailOnce("ProCurveXyzdataEval", PRO_TK_GENERAL_ERROR, 3);
  // With the evaluation failing, even FLAT, which lies in the plane, answers false.
  EXPECT_FALSE(collector->CurveLiesInXYPlane(Curves().front()));
}

}  // namespace
