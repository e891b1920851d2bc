// The host asking the evaluators it was given when it saves: a face at the
// middle of its parameter box, an edge at its middle and for its length; the
// answers and the failed queries written next to each entity.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "host/ClassIds.h"
#include "host/HostAssemblyPart.h"
#include "host/HostEntity.h"
#include "host/HostGeometryBuilder.h"
#include "host/HostModel.h"
#include "host/HostPart.h"
#include "platform/ComObject.h"
#include "sim/host/Recorder.h"
#include "tests/host/HostTestSupport.h"

namespace {

using hosttest::Create;

// Answers from the parameter it is asked at: the point (u, v, u + v) or
// (t, 2t, 3t), the normal (0, 0, 1), the projection's parameter (u, v) or t,
// the length 7; a face refuses the normal when told to.
class FakeEvaluator : public platform::ComObject<FakeEvaluator, IABrEvaluator> {
 public:
  explicit FakeEvaluator(bool face, bool refuseNormal = false) : face_(face), refuseNormal_(refuseNormal) {}

  HRESULT Evaluate(const double* p, double* point) override {
    if (face_) {
      point[0] = p[0], point[1] = p[1], point[2] = p[0] + p[1];
    } else {
      point[0] = p[0], point[1] = 2 * p[0], point[2] = 3 * p[0];
    }
    return S_OK;
  }
  HRESULT EvaluateNormal(const double*, double* normal) override {
    if (!face_) return E_FAIL;
    if (refuseNormal_) return E_NOTIMPL;
    normal[0] = 0, normal[1] = 0, normal[2] = 1;
    return S_OK;
  }
  HRESULT ProjectPoint(const double* point, double* parameter, double* projected) override {
    parameter[0] = point[0];
    if (face_) parameter[1] = point[1];
    std::copy(point, point + 3, projected);
    return S_OK;
  }
  HRESULT EdgeLength(double t1, double t2, double* length) override {
    if (face_) return E_FAIL;
    *length = 7 * (t2 - t1);
    return S_OK;
  }
  HRESULT SurfaceVectors(double*, double*) override { return E_NOTIMPL; }
  HRESULT Tessellate(LONG*, LONG**, LONG*, float**, float**) override { return E_NOTIMPL; }
  HRESULT Reserved() override { return E_NOTIMPL; }

 private:
  bool face_;
  bool refuseNormal_;
};

class EvaluatorProbeTest : public ::testing::Test {
 protected:
  ComPtr<HostEntity> Make(LONG kind, std::vector<double> reals, IABrEvaluator* evaluator) {
    ComPtr<HostEntity> entity;
    EXPECT_EQ(builder->CreateEntity(kind, 0, nullptr, static_cast<LONG>(reals.size()), reals.data(), evaluator,
                                    entity.Put()),
              S_OK);
    return entity;
  }
  void Link(HostEntity* parent, HostEntity* child, HostEntity* context) {
    ComPtr<HostEntity> link;
    EXPECT_EQ(builder->FinishEntity(parent, child, context, 1, 0, link.Put(), 1), S_OK);
  }

  // A body with a plane face (box [1, 3] x [2, 6]) and a faceted face that
  // refuses its normal, each bounded by one line edge; saved to host.json.
  nlohmann::json Save(bool probe) {
    host.SetProbeOnSave(probe);
    auto model = Create<HostModel>(CLSID_HostModel);
    ComPtr<HostAssemblyPart> root;
    EXPECT_EQ(model->CreatePart(root.Put()), S_OK);
    builder = Create<HostGeometryBuilder>(CLSID_HostGeometryBuilder);
    auto body = Make(8, {}, nullptr);
    ComPtr<HostEntity> bodyItem;
    EXPECT_EQ(builder->AddChild(body.Get(), 0, bodyItem.Put(), 1), S_OK);
    const std::vector<std::pair<std::vector<double>, bool>> faces = {{{1, 2, 3, 6, 0, 0, 0}, false},
                                                                      {{0, 0, 1, 1}, true}};
    for (const auto& [reals, refuseNormal] : faces) {
      auto face = Make(refuseNormal ? 12800 : 32, reals, platform::MakeComObject<FakeEvaluator>(true, refuseNormal).Get());
      ComPtr<HostEntity> loop;
      EXPECT_EQ(builder->AddChild(face.Get(), 2, loop.Put(), 1), S_OK);
      auto edge = Make(2048, {0, 1, 0, 0, 0, 1, 2, 3}, platform::MakeComObject<FakeEvaluator>(false).Get());
      auto vertex = Make(1, {0, 0, 0}, nullptr);
      Link(edge.Get(), vertex.Get(), nullptr);
      Link(face.Get(), edge.Get(), loop.Get());
      Link(body.Get(), face.Get(), bodyItem.Get());
    }
    ComPtr<HostPart> part;
    EXPECT_EQ(model->AttachGeometry(root.Get(), builder.Get(), part.Put()), S_OK);
    EXPECT_EQ(model->SaveToFile(BstrHolder(u"C:\\host.json"), 0, 1), S_OK);
    std::ifstream file(drive.OnDriveC("host.json"));
    return nlohmann::json::parse(file);
  }

  hosttest::DriveFolder drive;
  simhost::Recorder host;
  ComPtr<HostGeometryBuilder> builder;
};

TEST_F(EvaluatorProbeTest, TheSaveWritesEachEvaluatorsAnswers) {
  const nlohmann::json saved = Save(true);
  const nlohmann::json& body = saved["parts"][0]["children"][0]["bodies"][0];
  ASSERT_EQ(body["faces"].size(), 2u);
  EXPECT_EQ(body["faces"][0]["probe"], nlohmann::json::parse(R"({
      "parameter": [2.0, 4.0], "point": [2.0, 4.0, 6.0], "normal": [0.0, 0.0, 1.0],
      "projection": {"parameter": [2.0, 4.0], "point": [2.0, 4.0, 6.0]}})"));
  // A faceted face's record carries the unit box, not its surface's range:
  // it is asked only for its facets.
  EXPECT_FALSE(body["faces"][1].contains("probe")) << body["faces"][1].dump();
  EXPECT_TRUE(body["faces"][1].contains("facets")) << body["faces"][1].dump();
  ASSERT_EQ(body["edges"].size(), 2u);
  EXPECT_EQ(body["edges"][0]["probe"],
            nlohmann::json::parse(R"({"parameter": [0.5], "point": [0.5, 1.0, 1.5], "length": 7.0})"));
  // Bodies and vertices have no evaluator to ask.
  EXPECT_FALSE(body.contains("probe"));
  EXPECT_FALSE(body["vertices"][0].contains("probe"));
}

TEST_F(EvaluatorProbeTest, WithoutProbingTheOutputHasNoAnswers) {
  const nlohmann::json saved = Save(false);
  const nlohmann::json& body = saved["parts"][0]["children"][0]["bodies"][0];
  EXPECT_FALSE(body["faces"][0].contains("probe"));
  EXPECT_FALSE(body["edges"][0].contains("probe"));
}

}  // namespace
