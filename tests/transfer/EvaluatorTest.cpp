// The evaluator: its answers are the session's (OpenCASCADE's) evaluation of
// the item it was made for, during the transfer and after the transfer
// context is gone; the queries it refuses; failures of the TOOLKIT; and the
// free-threaded marshaler.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "RecordFixture.h"
#include "platform/FreeThreadedMarshaler.h"
#include "sim/creo/SampleBracket.h"
#include "sim/creo/SampleParts.h"
#include "transfer/AnalyticSurface.h"
#include "transfer/CEvaluator.h"
#include "transfer/HostEntityKind.h"
#include "transfer/ToolkitOwned.h"

namespace {

// Every answer of one evaluator at fixed parameters, as numbers and results.
struct Answers {
  // One result per query, in the order the queries were asked.
  std::vector<HRESULT> results;
  // Outputs of the queries that succeeded, end to end; a failed query adds nothing, so every later
  // value moves up.
  std::vector<double> values;
  // Exact, member-wise equality; used where answers must not change at all, while ExpectSame
  // allows a tolerance against the session.
  bool operator==(const Answers&) const = default;
};

template <std::size_t N>
void Take(Answers& a, HRESULT hr, const std::array<double, N>& values) {
  a.results.push_back(hr);
  // Values are kept only on success, so a refused query leaves no stale zeros behind.
  if (SUCCEEDED(hr)) a.values.insert(a.values.end(), values.begin(), values.end());
}

// Asks the four surface queries at uv and gives four results; on full success there are 17 values
// (point 3, normal 3, parameters 2, projected point 3, low corner 3, high corner 3). The projected
// point and high corner are appended whatever their query returned, which keeps the layout equal
// to SessionSurface's.
Answers AskSurface(IABrEvaluator* e, const double uv[2]) {
  Answers a;
  std::array<double, 3> point{}, normal{}, projected{}, low{}, high{};
  std::array<double, 2> back{};
  Take(a, e->Evaluate(uv, point.data()), point);
  Take(a, e->EvaluateNormal(uv, normal.data()), normal);
  Take(a, e->ProjectPoint(point.data(), back.data(), projected.data()), back);
  a.values.insert(a.values.end(), projected.begin(), projected.end());
  Take(a, e->SurfaceVectors(low.data(), high.data()), low);
  a.values.insert(a.values.end(), high.begin(), high.end());
  return a;
}

// Asks three curve queries at t; on full success the 8 values are point 3, parameter 1, projected
// point 3, length 1.
Answers AskCurve(IABrEvaluator* e, double t) {
  Answers a;
  std::array<double, 3> point{}, projected{};
  std::array<double, 1> back{}, length{};
  Take(a, e->Evaluate(&t, point.data()), point);
  Take(a, e->ProjectPoint(point.data(), back.data(), projected.data()), back);
  a.values.insert(a.values.end(), projected.begin(), projected.end());
  // Length of the stretch from parameter 0.2 to t; a curve's evaluator fails this, so it adds no
  // value.
  Take(a, e->EdgeLength(0.2, t, length.data()), length);
  return a;
}

// What the session itself answers for a surface, the way a face's evaluator
// must: the normal follows the analytic faces' orientation flag.
Answers SessionSurface(ProMdl model, ProSurface s, const double uv[2]) {
  Answers a;
  ProVector point{}, normal{}, projected{};
  ProUvParam back{};
  // Only the point and the last (normal) output are read; the derivative outputs are passed as
  // null.
  EXPECT_EQ(ProSurfaceXyzdataEval(s, uv, point, nullptr, nullptr, normal), PRO_TK_NO_ERROR);
  GeomitemdataOwned data;
  EXPECT_EQ(ProSurfaceDataGet(s, data.Put()), PRO_TK_NO_ERROR);
  int type = 0;
  ProSurfaceTypeGet(s, &type);
  // The same rule a face's evaluator must apply: only analytic surfaces whose flag is not
  // PRO_SURF_ORIENT_OUT get a negated normal.
  if (data->surface->orientation != PRO_SURF_ORIENT_OUT && IsAnalyticSurface(type))
    for (double& c : normal) c = -c;
  // The point found above is projected back to parameters through the model, then evaluated again,
  // giving the projected point.
  EXPECT_EQ(ProSurfaceParamEval(model, s, point, back), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProSurfaceXyzdataEval(s, back, projected, nullptr, nullptr, nullptr), PRO_TK_NO_ERROR);
  a.results = {S_OK, S_OK, S_OK, S_OK};
  a.values = {point[0], point[1], point[2], normal[0], normal[1], normal[2], back[0], back[1],
              projected[0], projected[1], projected[2]};
  // SurfaceVectors is expected to answer the surface's stored xyz box, low corner first.
  for (const ProVector* corner : {&data->surface->xyzMin, &data->surface->xyzMax})
    a.values.insert(a.values.end(), *corner, *corner + 3);
  return a;
}

Answers SessionEdge(ProEdge edge, double t) {
  Answers a;
  ProVector point{}, projected{};
  double back = 0, length = 0;
  // The session's return codes are not checked here; the results are set to S_OK below regardless.
  ProEdgeXyzdataEval(edge, t, point, nullptr, nullptr);
  ProEdgeParamEval(edge, point, &back);
  ProEdgeXyzdataEval(edge, back, projected, nullptr, nullptr);
  ProEdgeLengthT1T2Eval(edge, 0.2, t, &length);
  a.results = {S_OK, S_OK, S_OK};
  a.values = {point[0], point[1], point[2], back, projected[0], projected[1], projected[2], length};
  return a;
}

Answers SessionCurve(ProCurve curve, double t) {
  Answers a;
  ProVector point{}, projected{};
  double back = 0;
  ProCurveXyzdataEval(curve, t, point, nullptr, nullptr);
  ProCurveParamEval(curve, point, &back);
  ProCurveXyzdataEval(curve, back, projected, nullptr, nullptr);
  // A curve's evaluator has no length.
  a.results = {S_OK, S_OK, E_FAIL};
  a.values = {point[0], point[1], point[2], back, projected[0], projected[1], projected[2]};
  return a;
}

void ExpectSame(const Answers& expected, const Answers& actual, const std::string& what) {
  EXPECT_EQ(actual.results, expected.results) << what;
  // Stops only this helper on a size mismatch, since the loop below indexes both vectors.
  ASSERT_EQ(actual.values.size(), expected.values.size()) << what;
  // The tolerance is relative beyond 1: an expected 40 allows 4e-8, while an expected 0.001 allows
  // 1e-9.
  for (std::size_t i = 0; i < expected.values.size(); ++i)
    EXPECT_NEAR(actual.values[i], expected.values[i], 1e-9 * std::max(1.0, std::abs(expected.values[i])))
        << what << " value " << i;
}

class EvaluatorTest : public RecordTest {
 protected:
  // The evaluator kept in the host's record of this entity, null if none was attached.
  ComPtr<IABrEvaluator> EvaluatorOf(const ComPtr<HostEntity>& entity) { return RecordOf(entity.Get()).evaluator; }
};

TEST_F(EvaluatorTest, AnswersAreTheSessionsAlsoAfterTheContextIsGone) {
  // Built before the bracket so that the later Use(other) can move the context onto a second part.
  sim::Model& other = sim::BuildBlockPart(u"OTHER");
  sim::Model& bracket = sim::BuildBracket();
  Use(bracket);
  struct Asked {
    std::string what;
    ComPtr<IABrEvaluator> evaluator;
    std::function<Answers(IABrEvaluator*)> ask;
    Answers expected;
    Answers during;
  };
  std::vector<Asked> asked;
  for (ProSurface s : Surfaces()) {
    const simhost::EntityRecord& e = RecordOf(FaceOf(s).Get());
    // The middle of the face's parameter box.
    const std::array<double, 2> uv{(e.reals[0] + e.reals[2]) / 2, (e.reals[1] + e.reals[3]) / 2};
    auto ask = [uv](IABrEvaluator* ev) { return AskSurface(ev, uv.data()); };
    // The session's answer and the evaluator's first answer are both taken now, while the context
    // still holds the bracket.
    asked.push_back({"surface " + std::to_string(IdOf(s)), e.evaluator, ask, SessionSurface(Mdl(), s, uv.data()),
                     ask(e.evaluator.Get())});
  }
  for (ProEdge edge : Edges()) {
    ComPtr<IABrEvaluator> ev = EvaluatorOf(EdgeOf(edge));
    auto ask = [](IABrEvaluator* e) { return AskCurve(e, 0.6); };
    asked.push_back({"edge " + std::to_string(IdOf(edge)), ev, ask, SessionEdge(edge, 0.6), ask(ev.Get())});
  }
  for (ProCurve curve : Curves()) {
    ComPtr<IABrEvaluator> ev = EvaluatorOf(CurveOf(curve));
    auto ask = [](IABrEvaluator* e) { return AskCurve(e, 0.3); };
    asked.push_back({"curve " + std::to_string(IdOf(curve)), ev, ask, SessionCurve(curve, 0.3), ask(ev.Get())});
  }
  // Enough items that faces, edges and curves of the bracket are all covered.
  ASSERT_GT(asked.size(), 40u);
  // The context moves on to other items, then is dropped.
  Use(other);
  // Selecting and transferring items of another part changes the context's current state;
  // evaluators must not read it.
  Select(Surfaces().front());
  ASSERT_TRUE(EdgeOf(Edges().front()));
  std::vector<Answers> movedOn;
  for (Asked& a : asked) movedOn.push_back(a.ask(a.evaluator.Get()));
  // With the collector destroyed, each evaluator can rely only on what it kept of its own item.
  collector.reset();
  for (std::size_t i = 0; i < asked.size(); ++i) {
    const Asked& a = asked[i];
    ExpectSame(a.expected, a.during, a.what + " during the transfer");
    // Exact equality: moving the context on must not alter a single bit of any answer.
    EXPECT_EQ(movedOn[i], a.during) << a.what << " after the context moved on";
    EXPECT_EQ(a.ask(a.evaluator.Get()), a.during) << a.what << " after the context was dropped";
  }
}

TEST_F(EvaluatorTest, TheNormalOfAnInwardAnalyticFaceIsTurned) {
  Use(sim::BuildBracket());
  int turned = 0, kept = 0;
  for (ProSurface s : Surfaces()) {
    ComPtr<IABrEvaluator> ev = EvaluatorOf(FaceOf(s));
    GeomitemdataOwned data;
    ASSERT_EQ(ProSurfaceDataGet(s, data.Put()), PRO_TK_NO_ERROR);
    const double uv[2] = {(data->surface->uvMin[0] + data->surface->uvMax[0]) / 2,
                          (data->surface->uvMin[1] + data->surface->uvMax[1]) / 2};
    ProVector session{};
    ASSERT_EQ(ProSurfaceXyzdataEval(s, uv, nullptr, nullptr, nullptr, session), PRO_TK_NO_ERROR);
    double normal[3] = {};
    ASSERT_EQ(ev->EvaluateNormal(uv, normal), S_OK);
    // The same orientation rule as SessionSurface, computed independently of the evaluator.
    const bool inward = data->surface->orientation != PRO_SURF_ORIENT_OUT && IsAnalyticSurface(TypeOf(s));
    // Compared exactly, since negating a double is exact.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(normal[k], inward ? -session[k] : session[k]) << "surface " << IdOf(s);
    ++(inward ? turned : kept);
  }
  // Both branches must occur on the bracket, or the test would prove only one of them.
  EXPECT_GT(turned, 0);
  EXPECT_GT(kept, 0);
}

// Which queries each evaluator refuses, and that a refusal leaves the
// outputs as they were.
TEST_F(EvaluatorTest, RefusedQueries) {
  sim::Model& part = sim::BuildBracket();
  Use(part);
  ProSurface plane = SurfaceOfType(PRO_SRF_PLANE);
  ProEdge arc = nullptr;
  for (ProEdge edge : Edges())
    if (TypeOf(edge) == PRO_CURVE_ARC) arc = edge;
  ASSERT_TRUE(arc);
  // Makes a faceted face in the given geometry mode, then sets the mode back to 0 so later
  // transfers are ordinary.
  auto faceted = [&](int mode) {
    collector->geometryMode = mode;
    Select(plane);
    ComPtr<HostEntity> face;
    EXPECT_EQ(collector->TransferFacetedSurfaceFace(builder.Get(), plane, face.Put()), 1);
    collector->geometryMode = 0;
    EXPECT_EQ(RecordOf(face.Get()).kind, entity_kind::kFacetedFace);
    // A faceted face gets the unit parameter box.
    EXPECT_EQ(RecordOf(face.Get()).reals, (std::vector<double>{0, 0, 1, 1}));
    return RecordOf(face.Get()).evaluator;
  };
  auto polyline = [&] {
    // Mode 1 makes the arc transfer as an edge polyline, whose evaluator refuses every query.
    collector->geometryMode = 1;
    ComPtr<HostEntity> entity = EdgeOf(arc);
    collector->geometryMode = 0;
    EXPECT_EQ(RecordOf(entity.Get()).kind, entity_kind::kEdgePolyline);
    return RecordOf(entity.Get()).evaluator;
  };
  // A face whose context had no model.
  PartDataCollector modelless;
  ComPtr<CEvaluator> unplaced = platform::MakeComObject<CEvaluator>();
  unplaced->Init(evaluator_kind::kSurface, plane, &modelless);

  struct Case {
    const char* what;
    ComPtr<IABrEvaluator> evaluator;
    // Evaluate, EvaluateNormal, ProjectPoint, EdgeLength, SurfaceVectors, Tessellate, Reserved
    std::array<HRESULT, 7> results;
  };
  const Case cases[] = {
      {"face", EvaluatorOf(FaceOf(plane)), {S_OK, S_OK, S_OK, E_FAIL, S_OK, E_NOTIMPL, E_NOTIMPL}},
      {"edge", EvaluatorOf(EdgeOf(arc)), {S_OK, E_FAIL, S_OK, S_OK, E_NOTIMPL, E_NOTIMPL, E_NOTIMPL}},
      {"curve", EvaluatorOf(CurveOf(Curves().back())), {S_OK, E_FAIL, S_OK, E_FAIL, E_NOTIMPL, E_NOTIMPL, E_NOTIMPL}},
      {"edge polyline", polyline(), {E_FAIL, E_FAIL, E_FAIL, E_FAIL, E_NOTIMPL, E_NOTIMPL, E_NOTIMPL}},
      {"faceted face, facets per surface", faceted(1), {S_OK, S_OK, S_OK, E_FAIL, S_OK, E_NOTIMPL, E_NOTIMPL}},
      {"faceted face, facets of the part", faceted(2),
       {E_NOTIMPL, E_NOTIMPL, E_NOTIMPL, E_FAIL, E_NOTIMPL, E_NOTIMPL, E_NOTIMPL}},
      {"face without a model", ComPtr<IABrEvaluator>(unplaced.Get()),
       {S_OK, S_OK, E_FAIL, E_FAIL, S_OK, E_NOTIMPL, E_NOTIMPL}},
  };
  // Any output still equal to this was never written.
  constexpr double kUntouched = -12345;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.evaluator);
    IABrEvaluator* e = c.evaluator.Get();
    const double in[3] = {0.5, 0.5, 0.5};
    double out[3] = {kUntouched, kUntouched, kUntouched}, out2[3] = {kUntouched, kUntouched, kUntouched};
    // A braced list is evaluated left to right, so the seven queries run in the table's order on
    // shared buffers.
    const std::array<HRESULT, 7> got = {
        e->Evaluate(in, out),
        e->EvaluateNormal(in, out),
        e->ProjectPoint(in, out2, out),
        e->EdgeLength(0, 1, out),
        e->SurfaceVectors(out, out2),
        [&] {
          // Counts preset to 7 and pointers set to a non-null value, so the checks below prove
          // that a refused Tessellate clears every output.
          LONG facetCount = 7, vertexCount = 7;
          LONG* facets = reinterpret_cast<LONG*>(1);
          float* vertices = reinterpret_cast<float*>(1);
          float* normals = reinterpret_cast<float*>(1);
          const HRESULT hr = e->Tessellate(&facetCount, &facets, &vertexCount, &vertices, &normals);
          EXPECT_EQ(facetCount, 0);
          EXPECT_EQ(vertexCount, 0);
          EXPECT_FALSE(facets || vertices || normals);
          return hr;
        }(),
        e->Reserved(),
    };
    EXPECT_EQ(got, c.results);
    // Every query failed here leaves the outputs: try each alone.
    for (int q = 0; q < 5; ++q) {
      // A query that succeeds writes its outputs, so only the refused ones are checked.
      if (c.results[q] == S_OK) continue;
      // Fresh buffers per query, since in the combined run a successful query had already
      // overwritten out.
      double a[3] = {kUntouched, kUntouched, kUntouched}, b[3] = {kUntouched, kUntouched, kUntouched};
      switch (q) {
        case 0: e->Evaluate(in, a); break;
        case 1: e->EvaluateNormal(in, a); break;
        case 2: e->ProjectPoint(in, b, a); break;
        case 3: e->EdgeLength(0, 1, a); break;
        case 4: e->SurfaceVectors(a, b); break;
      }
      for (double v : a) EXPECT_EQ(v, kUntouched) << "query " << q;
      for (double v : b) EXPECT_EQ(v, kUntouched) << "query " << q;
    }
  }
}

// A TOOLKIT call that fails makes the query fail with E_FAIL and leaves the
// outputs as they were, instead of answering S_OK with what was never read.
TEST_F(EvaluatorTest, AFailingToolkitCallFailsTheQuery) {
  Use(sim::BuildBracket());
  ComPtr<IABrEvaluator> face = EvaluatorOf(FaceOf(SurfaceOfType(PRO_SRF_CYLINDER)));
  ProEdge line = nullptr;
  for (ProEdge edge : Edges())
    if (TypeOf(edge) == PRO_CURVE_LINE) line = edge;
  ComPtr<IABrEvaluator> edge = EvaluatorOf(EdgeOf(line));
  ComPtr<IABrEvaluator> curve = EvaluatorOf(CurveOf(Curves().back()));
  const double in[3] = {0.3, 0.3, 0.3};
  struct Case {
    const char* failing;
    std::function<HRESULT(double*, double*)> query;
  };
  // Each case names the TOOLKIT call that fails once; EvaluateNormal appears three times because
  // it reads the point data, the surface data and the type to decide its sign.
  const Case cases[] = {
      {"ProSurfaceXyzdataEval", [&](double* a, double*) { return face->Evaluate(in, a); }},
      {"ProSurfaceXyzdataEval", [&](double* a, double*) { return face->EvaluateNormal(in, a); }},
      {"ProSurfaceDataGet", [&](double* a, double*) { return face->EvaluateNormal(in, a); }},
      {"ProSurfaceTypeGet", [&](double* a, double*) { return face->EvaluateNormal(in, a); }},
      {"ProSurfaceParamEval", [&](double* a, double* b) { return face->ProjectPoint(in, b, a); }},
      {"ProSurfaceDataGet", [&](double* a, double* b) { return face->SurfaceVectors(a, b); }},
      {"ProEdgeXyzdataEval", [&](double* a, double*) { return edge->Evaluate(in, a); }},
      {"ProEdgeParamEval", [&](double* a, double* b) { return edge->ProjectPoint(in, b, a); }},
      {"ProEdgeLengthT1T2Eval", [&](double* a, double*) { return edge->EdgeLength(0, 1, a); }},
      {"ProCurveXyzdataEval", [&](double* a, double*) { return curve->Evaluate(in, a); }},
      {"ProCurveParamEval", [&](double* a, double* b) { return curve->ProjectPoint(in, b, a); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    double a[3] = {7, 7, 7}, b[3] = {7, 7, 7};
    // The query first succeeds without a fault, so the E_FAIL below can only come from the
    // injected failure.
    ASSERT_EQ(c.query(a, b), S_OK);
    // Refilled because the successful run wrote its outputs.
    std::fill(a, a + 3, 7.0);
    std::fill(b, b + 3, 7.0);
    CreoFaults().FailOnce(c.failing, PRO_TK_GENERAL_ERROR);
    EXPECT_EQ(c.query(a, b), E_FAIL);
    // Cleared so that a fault the query never consumed cannot fail the next case.
    CreoFaults().Clear();
    for (double v : a) EXPECT_EQ(v, 7.0);
    for (double v : b) EXPECT_EQ(v, 7.0);
  }
}

TEST_F(EvaluatorTest, OffersOneFreeThreadedMarshaler) {
  Use(sim::BuildBracket());
  ComPtr<IABrEvaluator> ev = EvaluatorOf(FaceOf(SurfaceOfType(PRO_SRF_PLANE)));
  ComPtr<IMarshal> first, second;
  ASSERT_EQ(ev.As(first), S_OK);
  ASSERT_EQ(ev.As(second), S_OK);
  // Both queries return the same IMarshal pointer: one marshaler, not a new one per request.
  EXPECT_EQ(first.Get(), second.Get());
  // Its IMarshal belongs to the evaluator: asking it leads back there.
  ComPtr<IABrEvaluator> back;
  // QueryInterface through the marshaler reaches the evaluator itself, so the marshaler hands its
  // queries to the evaluator.
  ASSERT_EQ(first.As(back), S_OK);
  EXPECT_EQ(back.Get(), ev.Get());
  ComPtr<IUnknown> unknown;
  // IUnknown must also be reachable from the evaluator.
  EXPECT_EQ(ev->QueryInterface(IID_IUnknown, unknown.PutVoid()), S_OK);
}

}  // namespace
