// Face records: each surface's entity kind, and reals that reproduce the
// surface the session evaluates; the NURBS header and its second form; the
// cone's section rule; and what a face becomes when its data can't be read.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "NurbsEvaluation.h"
#include "RecordFixture.h"
#include "host/ClassIds.h"
#include "platform/TaskMemory.h"
#include "plugin/CQXPlugInObject.h"
#include "sim/creo/SampleBracket.h"
#include "sim/creo/SampleParts.h"
#include "sim/host/HostStorage.h"
#include "sim/host/HostStreams.h"
#include "transfer/ConeSection.h"
#include "transfer/HostEntityKind.h"
#include "transfer/ToolkitOwned.h"

namespace {

using Reals = std::vector<double>;

// Reads the three reals starting at index i as a point or vector, so At(r, 4) takes reals 4, 5 and
// 6.
Xyz At(const Reals& r, std::size_t i) { return {r[i], r[i + 1], r[i + 2]}; }
Xyz Cross(const Xyz& a, const Xyz& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Dot(const Xyz& a, const Xyz& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
// Builds a weighted sum of vectors; for example {{1, o}, {-t, e3}} gives o - t*e3.
Xyz Sum(std::initializer_list<std::pair<double, Xyz>> terms) {
  Xyz s{};
  for (const auto& [f, v] : terms)
    for (int k = 0; k < 3; ++k) s[k] += f * v[k];
  return s;
}

// Within 1e-9 of the model's size (the parts here are tens of millimetres).
void ExpectNear(const Xyz& expected, const Xyz& actual, const std::string& what) {
  // The absolute tolerance is 1e-9 * 100 = 1e-7 on each coordinate. A failure names the sample
  // point and the axis.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(actual[k], expected[k], 1e-9 * 100) << what << " coordinate " << k;
}

// Evaluates the session's own surface at (u, v) for its position only, asking for no derivatives.
// This is the reference that every record point is compared with.
Xyz SessionPoint(ProSurface surface, double u, double v) {
  ProUvParam uv{u, v};
  ProVector p{};
  EXPECT_EQ(ProSurfaceXyzdataEval(surface, uv, p, nullptr, nullptr, nullptr), PRO_TK_NO_ERROR);
  return {p[0], p[1], p[2]};
}

// Returns the surface data that the session filled in, by value, so the caller keeps it after the
// owning holder goes out of scope.
ProSurfacedata DataOf(ProSurface surface) {
  GeomitemdataOwned data;
  EXPECT_EQ(ProSurfaceDataGet(surface, data.Put()), PRO_TK_NO_ERROR);
  return *data->surface;
}

// The point a face record gives at (u, v); empty for a record that carries
// no shape of its own (the general face).
// The record carries e1 and e3; the frame's e2 is the session's.
using RecordPoint = std::function<Xyz(const simhost::EntityRecord&, const Xyz& e2, double, double)>;

// The record lays out reals 0 to 3 as the uv bounds, 4 to 6 as the origin, 7 to 9 as e3 and 10 to
// 12 as e1. A plane point is origin + u*e1 + v*e2.
Xyz PlanePoint(const simhost::EntityRecord& e, const Xyz& e2, double u, double v) {
  const Xyz o = At(e.reals, 4), e1 = At(e.reals, 10);
  return Sum({{1, o}, {u, e1}, {v, e2}});
}
// u is the angle around e3 and v is the height along it. At u = 0 the point is o + r*e1 + v*e3.
Xyz CylinderPoint(const simhost::EntityRecord& e, const Xyz& e2, double u, double v) {
  const Xyz o = At(e.reals, 4), e3 = At(e.reals, 7), e1 = At(e.reals, 10);
  const double r = e.reals[13];
  return Sum({{1, o}, {r * std::cos(u), e1}, {r * std::sin(u), e2}, {v, e3}});
}
// v is the latitude measured from the e1-e2 plane. At v = pi/2 the point is o + r*e3 whatever u
// is.
Xyz SpherePoint(const simhost::EntityRecord& e, const Xyz& e2, double u, double v) {
  const Xyz o = At(e.reals, 4), e3 = At(e.reals, 7), e1 = At(e.reals, 10);
  const double r = e.reals[13];
  return Sum({{1, o}, {r * std::cos(v) * std::cos(u), e1}, {r * std::cos(v) * std::sin(u), e2},
              {r * std::sin(v), e3}});
}
Xyz TorusPoint(const simhost::EntityRecord& e, const Xyz& e2, double u, double v) {
  const Xyz o = At(e.reals, 4), e3 = At(e.reals, 7), e1 = At(e.reals, 10);
  const double r1 = e.reals[13], r2 = e.reals[14];
  // The distance from the axis along the tube's centre circle. At v = 0 it is r1 + r2, the outer
  // equator.
  const double ring = r1 + r2 * std::cos(v);
  return Sum({{1, o}, {ring * std::cos(u), e1}, {ring * std::sin(u), e2}, {r2 * std::sin(v), e3}});
}
// Uses only the record. The frame's e2 plays no part in a spline.
Xyz NurbsPoint(const simhost::EntityRecord& e, const Xyz& e2, double u, double v) {
  (void)e2;
  const auto& n = e.ints;
  // ints 9 and 10 are the pole counts in u and v, and ints 11 and 12 are the knot counts. ints 13
  // and 14 go to SurfacePoint after the knots; the cubic header below sends 3 and 3.
  const std::size_t nu = n[9], nv = n[10], ku = n[11], kv = n[12];
  std::vector<Xyz> points;
  // Poles start after eight leading reals: the uv bounds and the four values checked at the end of
  // the spline test.
  std::size_t at = 8;
  for (std::size_t i = 0; i < nu * nv; ++i, at += 3) points.push_back(At(e.reals, at));
  const Reals uKnots(e.reals.begin() + at, e.reals.begin() + at + ku);
  const Reals vKnots(e.reals.begin() + at + ku, e.reals.begin() + at + ku + kv);
  // Weights are whatever follows the knots, and only when ints[1] is set. Otherwise the surface is
  // evaluated as non-rational.
  const Reals weights = n[1] ? Reals(e.reals.begin() + at + ku + kv, e.reals.end()) : Reals{};
  return SurfacePoint(uKnots, vKnots, n[13], n[14], points, weights, u, v);
}

// Checks a cone record without its parametrisation: every point of the
// face lies on the cone whose apex is the sent axis point moved back by the
// circle's v along e3, at the sent half-angle.
void ExpectOnCone(const simhost::EntityRecord& e, ProSurface surface) {
  // Only t is used here, so the angle passed is 0. The apex sits t back along e3 from the sent
  // circle's centre.
  const ConeSection section = ConeSectionOf(e.reals[1], e.reals[3], 0);
  const Xyz centre = At(e.reals, 4), e3 = At(e.reals, 7);
  const Xyz apex = Sum({{1, centre}, {-section.t, e3}});
  // The ratio of reals 15 and 14 is the cone's slope. The circle radius in reals[13] must equal |t
  // * slope|, the cone's radius at the circle.
  const double tangent = e.reals[15] / e.reals[14];
  EXPECT_NEAR(e.reals[13], std::abs(section.t * tangent), 1e-9);
  for (double fu : {0.1, 0.5, 0.9})
    for (double fv : {0.0, 0.5, 1.0}) {
      // reals 0 and 2 bound u and reals 1 and 3 bound v. The fractions pick interior u values and
      // both v ends.
      const double u = e.reals[0] + fu * (e.reals[2] - e.reals[0]), v = e.reals[1] + fv * (e.reals[3] - e.reals[1]);
      const Xyz p = SessionPoint(surface, u, v);
      const Xyz d = Sum({{1, p}, {-1, apex}});
      const double along = Dot(d, e3);
      const Xyz radial = Sum({{1, d}, {-along, e3}});
      // The session's v is the distance from the apex along e3, so the split along the axis must
      // match v. The remaining radial part must lie on the cone's slope.
      EXPECT_NEAR(along, v, 1e-9 * 100);
      EXPECT_NEAR(std::sqrt(Dot(radial, radial)), std::abs(along * tangent), 1e-9 * 100);
    }
}

class FaceRecordsTest : public RecordTest {
 protected:
  // Sends every surface of the model and checks its kind and its reals.
  void CheckEverySurface(sim::Model& model) {
    Use(model);
    for (ProSurface surface : Surfaces()) {
      // Names the surface id and type, so a failure deep in CheckRecord shows which face it came
      // from.
      SCOPED_TRACE("surface " + std::to_string(IdOf(surface)) + " type " + std::to_string(TypeOf(surface)));
      ComPtr<HostEntity> face = FaceOf(surface);
      ASSERT_TRUE(face);
      const simhost::EntityRecord& e = RecordOf(face.Get());
      // Collected before the record is checked, so the tests can ask afterwards which kinds the
      // model produced.
      kinds.push_back(e.kind);
      ASSERT_TRUE(e.evaluator);
      CheckRecord(e, surface);
    }
  }

  void CheckRecord(const simhost::EntityRecord& e, ProSurface surface) {
    RecordPoint point;
    std::size_t reals = 0;
    // Each analytic type fixes the kind, the point function and the exact real count. A cone is
    // checked on its own and leaves point empty. Any other type must come out as a NURBS face.
    switch (TypeOf(surface)) {
      case PRO_SRF_PLANE:
        EXPECT_EQ(e.kind, entity_kind::kPlane);
        point = PlanePoint, reals = 13;
        break;
      case PRO_SRF_CYLINDER:
        EXPECT_EQ(e.kind, entity_kind::kCylinder);
        point = CylinderPoint, reals = 14;
        break;
      case PRO_SRF_CONE:
        ASSERT_EQ(e.kind, entity_kind::kCone);
        ASSERT_EQ(e.reals.size(), 16u);
        ExpectOnCone(e, surface);
        break;
      case PRO_SRF_TORUS:
        // A torus the session reports may come out as a sphere record, which is checked with the
        // sphere formula and 14 reals.
        if (e.kind == entity_kind::kSphere) {
          point = SpherePoint, reals = 14;
        } else {
          EXPECT_EQ(e.kind, entity_kind::kTorus);
          ASSERT_GE(e.reals.size(), 16u);
          // A torus record must keep a non-zero first radius, and its reals[15] is exactly 1.0.
          EXPECT_GT(e.reals[13], 1e-6);
          EXPECT_EQ(e.reals[15], 1.0);
          point = TorusPoint, reals = 16;
        }
        break;
      default:
        EXPECT_EQ(e.kind, entity_kind::kNurbsFace);
        ASSERT_EQ(e.ints.size(), 15u);
        point = NurbsPoint;
        break;
    }
    // Every record except the NURBS face carries one int, 1 for an outward orientation and 0
    // otherwise.
    if (e.kind != entity_kind::kNurbsFace) {
      ASSERT_EQ(e.ints.size(), 1u);
      EXPECT_EQ(e.ints[0], DataOf(surface).orientation == PRO_SURF_ORIENT_OUT ? 1 : 0);
      orientations.push_back(e.ints[0]);
    }
    // Only the cone gets here without a point function; its shape was already checked by
    // ExpectOnCone.
    if (!point) return;
    // A NURBS face leaves reals at 0, because its length follows from its own header.
    if (reals) {
      ASSERT_EQ(e.reals.size(), reals);
    }
    const ProSurfacedata data = DataOf(surface);
    // The record does not carry e2, so the session's e2 completes the frame for the analytic
    // formulas.
    const Xyz e2{data.shape.e2[0], data.shape.e2[1], data.shape.e2[2]};
    if (e.kind != entity_kind::kNurbsFace) {
      // The frame's third axis is square to the other two.
      const Xyz normal = Cross(At(e.reals, 10), e2);
      // With e1 and e2 as unit vectors square to each other, a unit e3 square to both gives |(e1 x
      // e2) . e3| = 1.
      EXPECT_NEAR(std::abs(Dot(normal, At(e.reals, 7))), 1.0, 1e-12);
    }
    // A B-spline's own data and the analytic records run in the surface's
    // parameters; a converted surface may run at another pace, but its
    // points lie on the surface.
    const bool sameParameters = e.kind != entity_kind::kNurbsFace || TypeOf(surface) == PRO_SRF_BSPLINE;
    for (double fu : {0.0, 0.3, 0.7, 1.0})
      for (double fv : {0.0, 0.4, 1.0}) {
        const double u = e.reals[0] + fu * (e.reals[2] - e.reals[0]), v = e.reals[1] + fv * (e.reals[3] - e.reals[1]);
        const std::string at = "at (" + std::to_string(u) + ", " + std::to_string(v) + ")";
        const Xyz p = point(e, e2, u, v);
        if (sameParameters) {
          ExpectNear(SessionPoint(surface, u, v), p, at);
          continue;
        }
        ProUvParam nearest{};
        const ProVector xyz{p[0], p[1], p[2]};
        // For a converted spline, the record's point is projected onto the session's surface.
        // Evaluating at the nearest parameters must give the same point back, which proves it lies
        // on the surface.
        ASSERT_EQ(ProSurfaceParamEval(Mdl(), surface, xyz, nearest), PRO_TK_NO_ERROR);
        ExpectNear(SessionPoint(surface, nearest[0], nearest[1]), p, at);
      }
  }

  // Kinds and orientations accumulate over every CheckEverySurface call in one test, for its
  // coverage checks.
  std::vector<LONG> kinds;
  std::vector<LONG> orientations;
};

TEST_F(FaceRecordsTest, EveryFaceOfTheBracketReproducesItsSurface) {
  CheckEverySurface(sim::BuildBracket());
  // The bracket must produce each of these five kinds at least once, so every branch of
  // CheckRecord runs.
  for (LONG kind : {entity_kind::kPlane, entity_kind::kCylinder, entity_kind::kCone, entity_kind::kTorus,
                    entity_kind::kNurbsFace})
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << "no face of kind " << kind;
  // Faces of both orientations were checked.
  EXPECT_NE(std::find(orientations.begin(), orientations.end(), 0), orientations.end());
  EXPECT_NE(std::find(orientations.begin(), orientations.end(), 1), orientations.end());
}

TEST_F(FaceRecordsTest, ASphereIsATorusWithoutItsFirstRadius) {
  CheckEverySurface(sim::BuildHollowBlock(u"HOLLOW"));
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), entity_kind::kSphere), kinds.end());
}

TEST_F(FaceRecordsTest, SplineSurfacesGoAsTheirOwnDataOrConverted) {
  sim::Model& model = sim::BuildSplineSurfaces(u"SPLINES");
  Use(model);
  const std::vector<ProSurface> surfaces = Surfaces();
  // Surfaces come in the model's order, which the cases below follow by index.
  ASSERT_EQ(surfaces.size(), 3u);  // EXACT, TRIMMED, RATIONAL
  struct Case {
    const char* name;
    bool converted;
    bool rational;
  };
  const Case cases[] = {{"EXACT", false, false}, {"TRIMMED", true, false}, {"RATIONAL", false, true}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(cases[i].name);
    // Call counts taken before and after each face show whether this face alone asked for a NURBS
    // conversion.
    const int conversions = CreoFaults().CallCount("ProSurfaceToNURBS");
    ComPtr<HostEntity> face = FaceOf(surfaces[i]);
    ASSERT_TRUE(face);
    EXPECT_EQ(CreoFaults().CallCount("ProSurfaceToNURBS") - conversions, cases[i].converted ? 1 : 0);
    const simhost::EntityRecord& e = RecordOf(face.Get());
    CheckRecord(e, surfaces[i]);
    const LONG flag = cases[i].rational ? 1 : 0;
    if (!cases[i].converted) {
      // A 4 x 4 cubic patch.
      const std::vector<std::int32_t> header{1, flag, flag, 0, 0, 0, 0, 0, 0, 4, 4, 8, 8, 3, 3};
      EXPECT_EQ(e.ints, header);
    }
    const std::size_t poles = e.ints[9] * e.ints[10];
    // For the 4 x 4 patch: 8 + 48 + 8 + 8 = 72 reals, plus 16 weights (88 in all) when rational.
    EXPECT_EQ(e.reals.size(), 8 + 3 * poles + e.ints[11] + e.ints[12] + (flag ? poles : 0));
    EXPECT_EQ(Reals(e.reals.begin() + 4, e.reals.begin() + 8), (Reals{0, 0, 1e-6, 1e-6}));
  }
}

TEST_F(FaceRecordsTest, ASplineWithoutItsNurbsFormIsAGeneralFace) {
  sim::Model& model = sim::BuildSplineSurfaces(u"SPLINES");
  Use(model);
  // The failed conversion leaves the trimmed spline, which needs conversion, with no NURBS form.
  // It becomes a general face carrying only its four uv bounds.
  CreoFaults().FailOnce("ProSurfaceToNURBS", PRO_TK_GENERAL_ERROR);
  ComPtr<HostEntity> face = FaceOf(Surfaces()[1]);  // TRIMMED
  ASSERT_TRUE(face);
  EXPECT_EQ(RecordOf(face.Get()).kind, entity_kind::kGeneralFace);
  EXPECT_EQ(RecordOf(face.Get()).reals.size(), 4u);
}

TEST_F(FaceRecordsTest, TheSecondSplineFormFollowsTheSetting) {
  simhost::Initialize2 init;
  init.outputFile = u"C:\\out.json";
  // The setting reaches the collector through the Initialize2 stream that the plug-in reads from
  // host storage. The part must be set up with that plug-in for the setting to apply.
  init.settings.splineFaceKind = 2;
  ComPtr<CQXPlugInObject> plugIn;
  ASSERT_EQ(CQXPlugInObject::Create(&plugIn), S_OK);
  ComPtr<IStorage> storage =
      simhost::MakeHostStorage({{u"Initialize2", simhost::WriteInitialize2(init, simhost::ByteOrder::Little)}});
  ASSERT_EQ(plugIn->Initialize(nullptr, storage.Get()), S_OK);
  sim::Model& model = sim::BuildSplineSurfaces(u"SPLINES");
  collector->SetupPart(static_cast<ProMdl>(&model), 2, u"SPLINES", plugIn.Get(), nullptr, 0, 0, {});
  // The first surface is the exact spline, a plain NURBS face in the other tests, so only the
  // setting explains the second form.
  ComPtr<HostEntity> face = FaceOf(Surfaces().front());
  ASSERT_TRUE(face);
  EXPECT_EQ(RecordOf(face.Get()).kind, entity_kind::kNurbsFaceSecondForm);
  plugIn->Terminate();
}

TEST(ConeSection, PicksTheCircleAndSignsTheHalfAngle) {
  const double degree = std::numbers::pi / 180;
  struct Case {
    double vMin, vMax, alpha;
    double t, sentAlpha;
  };
  const Case cases[] = {
      {0, 25, 30 * degree, 25, 30 * degree},
      {-30, -10, 30 * degree, -30, -30 * degree},
      {1e-12, 5, 30 * degree, 5, 30 * degree},
      {2, 5, 100 * degree, 2, 80 * degree},
      {-5, -2, 100 * degree, -5, -80 * degree},
      {2, 5, -100 * degree, 2, 80 * degree},
      {3, 8, -20 * degree, 3, 20 * degree},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.vMin) + ".." + std::to_string(c.vMax) + " at " + std::to_string(c.alpha / degree));
    // The cases show the rule: t is vMin unless vMin is zero or nearly so, when vMax is taken. An
    // angle past 90 degrees folds to 180 minus its size, and the sent angle takes t's sign. For
    // example, 2..5 at 100 degrees gives t = 2 and 80 degrees.
    const ConeSection section = ConeSectionOf(c.vMin, c.vMax, c.alpha);
    EXPECT_EQ(section.t, c.t);
    EXPECT_NEAR(section.alpha, c.sentAlpha, 1e-12);
  }
}

// What a face becomes when part of its data can't be had: the next record
// in the order takes it, down to the general face; nothing when the
// surface's own data can't be read.
TEST_F(FaceRecordsTest, AFaceWhoseDataFailsFallsToTheNextRecord) {
  struct Case {
    const char* what;
    int surfaceType;
    std::function<void(RecordTest&)> fail;
    LONG kind;  // 0: no face
  };
  const Case cases[] = {
      {"plane data", PRO_SRF_PLANE, [](RecordTest& t) { t.CreoFaults().FailOnce("TkPlaneDataGet", PRO_TK_GENERAL_ERROR); },
       entity_kind::kGeneralFace},
      {"cylinder data", PRO_SRF_CYLINDER,
       [](RecordTest& t) { t.CreoFaults().FailOnce("TkCylinderDataGet", PRO_TK_GENERAL_ERROR); },
       entity_kind::kGeneralFace},
      {"host refuses the plane", PRO_SRF_PLANE,
       [](RecordTest& t) {
         simhost::FaultPlan& faults = t.host.Faults();
         // Fails only the next CreateEntity call, counted from the calls so far, so the plane
         // record itself is refused.
         faults.FailOnce("HostGeometryBuilder::CreateEntity", faults.Calls("HostGeometryBuilder::CreateEntity") + 1,
                         E_FAIL);
       },
       entity_kind::kGeneralFace},
      {"NURBS block", PRO_SRF_BSPLINE, [](RecordTest&) { platform::TaskMemory::FailAllocation(1); },
       entity_kind::kGeneralFace},
      {"surface data", PRO_SRF_PLANE,
       [](RecordTest& t) { t.CreoFaults().FailFrom("ProSurfaceDataGet", PRO_TK_GENERAL_ERROR); }, 0},
      {"surface record", PRO_SRF_TORUS,
       [](RecordTest& t) { t.CreoFaults().FailFrom("ProSurfacedataAlloc", PRO_TK_GENERAL_ERROR); }, 0},
  };
  sim::Model& model = sim::BuildBracket();
  Use(model);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProSurface surface = SurfaceOfType(c.surfaceType);
    Select(surface);
    c.fail(*this);
    ComPtr<HostEntity> face;
    const HRESULT hr = collector->MakeFaceRecord(builder.Get(), surface, face.Put());
    // Faults are cleared right after the call, before any assertion can leave the loop, so each
    // case starts clean.
    CreoFaults().Clear();
    platform::TaskMemory::ClearFailure();
    if (c.kind == 0) {
      EXPECT_EQ(hr, E_FAIL);
      EXPECT_FALSE(face);
      continue;
    }
    ASSERT_EQ(hr, S_OK);
    EXPECT_EQ(RecordOf(face.Get()).kind, c.kind);
  }
}

TEST_F(FaceRecordsTest, TheRecordsLeaveNoTaskMemory) {
  sim::Model& model = sim::BuildSplineSurfaces(u"SPLINES");
  Use(model);
  // The scope counts task-memory blocks still live at the end. Records for all three spline
  // surfaces, including the converted one, must leave none.
  platform::TaskMemoryScope scope;
  for (ProSurface surface : Surfaces()) ASSERT_TRUE(FaceOf(surface));
  EXPECT_EQ(scope.LiveBlocks(), 0u);
}

}  // namespace
