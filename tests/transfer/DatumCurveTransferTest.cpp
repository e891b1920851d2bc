// Datum curves as curve bodies: one body per curve holding the curve (or one
// curve per component of a composite) with its end vertices, a key and a
// name; sketched curves left out; every curve type counted that is sent.
#include <functional>

#include "BrepFixture.h"
#include "platform/TextConversion.h"
#include "sim/creo/ModelBuilder.h"
#include "sim/creo/FeatureDatum.h"
#include "sim/creo/FeatureSolid.h"

namespace {

// The entity kind of a body record that holds a datum curve; CurveBodies filters on it.
constexpr int kCurveBody = 17;
// Passed as bodyKinds to Transfer, and combined by bit-or with 8 in one test, so the values act as
// flags.
constexpr int kLineBodies = 2;

using sim::ModelBuilder;

class DatumCurveTest : public BrepTest {
 protected:
  // Keeps the order of Bodies(), that is, the last builder's body order.
  std::vector<int> CurveBodies() const {
    std::vector<int> bodies;
    for (int id : Bodies())
      if (Entity(id).kind == kCurveBody) bodies.push_back(id);
    return bodies;
  }
  std::vector<int> CurveKinds(int body) const {
    std::vector<int> kinds;
    // The edges of a curve body's topology are its curve entities, so this lists their kinds in
    // order.
    for (int curve : Topology(body).edges) kinds.push_back(Entity(curve).kind);
    return kinds;
  }
  // The senses of a curve's vertex links, in link order, and how many
  // vertices there are.
  std::pair<std::vector<int>, std::size_t> VertexLinks(int curve) const {
    std::vector<int> senses;
    std::set<int> vertices;
    // Scans every record for Link records whose parent is the curve. The senses keep link order
    // while the set counts distinct vertices, so a closed circle linking one vertex twice gives
    // senses {1, 0} and a count of 1.
    for (const simhost::EntityRecord& e : host.Data().entities)
      if (e.role == simhost::EntityRecord::Role::Link && e.parent == curve) {
        senses.push_back(e.sense);
        vertices.insert(e.child);
      }
    return {senses, vertices.size()};
  }
  std::string BodyName(int body) const {
    const auto found = collector->curveBodies.find(body);
    // A body missing from the collector's curveBodies map gives an empty name, which fails any
    // name comparison.
    return found == collector->curveBodies.end() ? "" : platform::ToUtf8(found->second.View());
  }
};

TEST_F(DatumCurveTest, EachCurveIsACurveBodyWithItsCurvesAndEndVertices) {
  struct Case {
    const char* name;
    std::function<void(ModelBuilder&)> feature;
    std::vector<int> kinds;  // of the curves in the one body
    std::vector<int> senses;  // of the first curve's vertex links
    std::size_t vertices;
  };
  // Each case builds one datum curve feature. The polyline of four points becomes one composite of
  // three line segments in one body.
  const Case cases[] = {
      {"a line", [](ModelBuilder& b) { b.Feature(u"L", sim::kFeatureDatumCurve, sim::FeatureDatumLine({0, 0, 0}, {10, 0, 0})); },
       {2048}, {1, 0}, 2},
      {"a closed circle", [](ModelBuilder& b) {
         b.Feature(u"C", sim::kFeatureDatumCurve, sim::FeatureDatumCircle({0, 0, 0}, {0, 0, 1}, 5.0));
       }, {4096}, {1, 0}, 1},
      // Not counted by their type alone, they are still sent.
      {"only a spline", [](ModelBuilder& b) {
         b.Feature(u"S", sim::kFeatureDatumCurve, sim::FeatureDatumSpline({{0, 0, 0}, {5, 3, 0}, {10, 0, 2}, {15, 4, 1}}));
       }, {16384}, {1, 0}, 2},
      {"only a composite of three", [](ModelBuilder& b) {
         b.Feature(u"P", sim::kFeatureDatumCurve,
                   sim::FeatureDatumPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 5}}));
       }, {2048, 2048, 2048}, {1, 0}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's SetUp ran once for the whole test, so TearDown then SetUp gives each case a
    // fresh session and collector; gtest's own TearDown cleans up after the last case.
    TearDown();
    SetUp();
    ModelBuilder builder = ModelBuilder::Part(u"CURVES");
    c.feature(builder);
    Use(builder.Build());
    // Only the kLineBodies flag is asked for, so only curve bodies are sent.
    ASSERT_EQ(Transfer(kLineBodies), S_OK);
    EXPECT_EQ(collector->GetResultFlag(), 0);
    const std::vector<int> bodies = CurveBodies();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(CurveKinds(bodies[0]), c.kinds);
    const auto [senses, vertices] = VertexLinks(Topology(bodies[0]).edges.at(0));
    EXPECT_EQ(senses, c.senses);
    EXPECT_EQ(vertices, c.vertices);
    // One bodyEnds entry: the single curve body was ended once.
    EXPECT_EQ(host.Data().builders.back().bodyEnds.size(), 1u);
  }
}

TEST_F(DatumCurveTest, BodiesAreNamedAfterTheirFeatureAndKeyedByTheirCurve) {
  sim::Model& part = ModelBuilder::Part(u"CURVES")
                         .Feature(u"EDGE_TRACE", sim::kFeatureDatumCurve, sim::FeatureDatumLine({0, 0, 0}, {10, 0, 0}))
                         .Feature(u"", sim::kFeatureDatumCurve, sim::FeatureDatumLine({0, 5, 0}, {10, 5, 0}))
                         .Feature(u"SKETCH", sim::kFeatureDatumCurve, sim::FeatureDatumLine({0, 9, 0}, {10, 9, 0}))
                         .Subtype(u"Sketched Curve")
                         .Build();
  Use(part, u"CURVES");
  ASSERT_EQ(Transfer(kLineBodies), S_OK);
  // The Sketched Curve subtype is left out of both curveCount and the bodies sent.
  EXPECT_EQ(collector->curveCount, 2) << "the sketched curve is not counted";
  const std::vector<int> bodies = CurveBodies();
  ASSERT_EQ(bodies.size(), 2u) << "nor sent";
  EXPECT_EQ(BodyName(bodies[0]), "EDGE_TRACE");
  const std::string second = BodyName(bodies[1]);
  // The unnamed feature's body is named after the part with the curve id in brackets. substr(7,
  // size - 8) drops the seven characters of "CURVES[" and the closing bracket, so "CURVES[42]"
  // gives "42".
  ASSERT_EQ(second.rfind("CURVES[", 0), 0u) << second;
  const std::string id = second.substr(7, second.size() - 8);
  EXPECT_EQ(Key(bodies[1]), "CURVES" + id) << "the part key and the curve id";
  EXPECT_EQ(Key(Topology(bodies[1]).edges.at(0)), "CURVES" + id);
}

TEST_F(DatumCurveTest, APartWithoutCurvesSendsNone) {
  Use(sim::ModelBuilder::Part(u"BLOCK")
          .Feature(u"BLOCK", sim::kFeatureProtrusion, sim::FeatureBox({.corner = {0, 0, 0}, .length = 5.0, .width = 5.0, .height = 5.0}))
          .Build());
  // Asks for solids and curves together: the block gives one solid body and no curve body.
  ASSERT_EQ(Transfer(8 | kLineBodies), S_OK);
  EXPECT_EQ(collector->curveCount, 0);
  EXPECT_TRUE(CurveBodies().empty());
  EXPECT_EQ(Bodies().size(), 1u);
}

TEST_F(DatumCurveTest, InTheTwoDimensionalTransferOnlyCurvesInThePlaneCount) {
  simhost::SettingsValues flat;
  flat.analysis2D = 1;
  // Initialize also stores these settings, so a later lazy Use keeps the 2-D setting.
  Initialize(flat);
  Use(ModelBuilder::Part(u"CURVES")
          .Feature(u"FLAT", sim::kFeatureDatumCurve, sim::FeatureDatumLine({0, 0, 0}, {10, 0, 0}))
          .Feature(u"LIFTED", sim::kFeatureDatumCurve, sim::FeatureDatumLine({0, 0, 0}, {10, 0, 3}))
          .Build());
  // LIFTED ends at z 3, out of the XY plane, so only FLAT is counted and sent.
  ASSERT_EQ(Transfer(kLineBodies), S_OK);
  EXPECT_EQ(collector->curveCount, 1);
  ASSERT_EQ(CurveBodies().size(), 1u);
  EXPECT_EQ(BodyName(CurveBodies()[0]), "FLAT");
}

// A curve the builder refuses fails the part (its body would stay empty),
// and the body is ended: nothing else may go into it.
TEST_F(DatumCurveTest, ACurveTheBuilderRefusesFailsThePartAndItsBodyIsEnded) {
  Use(ModelBuilder::Part(u"CURVES")
          .Feature(u"A", sim::kFeatureDatumCurve, sim::FeatureDatumLine({0, 0, 0}, {10, 0, 0}))
          .Feature(u"B", sim::kFeatureDatumCurve, sim::FeatureDatumLine({0, 5, 0}, {10, 5, 0}))
          .Build());
  // The line record and the NURBS record after it.
  host.Faults().FailOnce("HostGeometryBuilder::CreateEntity", 2);
  // Failing both calls leaves the first curve with no record in any form.
  host.Faults().FailOnce("HostGeometryBuilder::CreateEntity", 3);
  ASSERT_EQ(Transfer(kLineBodies), E_FAIL);
  const std::vector<int> bodies = CurveBodies();
  ASSERT_EQ(bodies.size(), 1u) << "the walk ends with the curve that failed";
  // The body of the failed curve was opened but holds no edges, and curve B is never reached.
  EXPECT_TRUE(Topology(bodies[0]).edges.empty());
  EXPECT_EQ(host.Data().builders.back().bodyEnds.size(), 1u);
  // No completion is recorded for the builder after the failure.
  EXPECT_TRUE(host.Data().builders.back().completes.empty());
}

TEST_F(DatumCurveTest, ACancelEndsTheCurves) {
  ModelBuilder builder = ModelBuilder::Part(u"CURVES");
  // Names C0 to C4 are made by adding i to u'0', which holds for single digits; the lines lie 2
  // apart in y.
  for (int i = 0; i < 5; ++i)
    builder.Feature(u"C" + std::u16string(1, static_cast<char16_t>(u'0' + i)), sim::kFeatureDatumCurve,
                    sim::FeatureDatumLine({0, 2.0 * i, 0}, {10, 2.0 * i, 0}));
  Use(builder.Build());
  // The abort request is made during the second EndBody call, so the walk stops after two curve
  // bodies and returns E_ABORT.
  host.Faults().OnCall("HostGeometryBuilder::EndBody", 2, [this] { collector->RequestAbort(); });
  EXPECT_EQ(Transfer(kLineBodies), E_ABORT);
  EXPECT_EQ(CurveBodies().size(), 2u);
  // Even after a cancel, the last event reported is progress 100.
  EXPECT_EQ(Events().back(), "progress 100");
}

}  // namespace
