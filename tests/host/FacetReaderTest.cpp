// The host reading faceted faces when it saves: each one's mesh written with
// the face; other faces' facets only when the host probes its evaluators; a
// refusal written as its HRESULT.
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
#include "platform/TaskMemory.h"
#include "sim/host/Recorder.h"
#include "tests/host/HostTestSupport.h"

namespace {

using hosttest::Create;

// Sends two triangles over four vertices (x = index), or refuses.
class MeshEvaluator : public platform::ComObject<MeshEvaluator, IABrEvaluator> {
 public:
  explicit MeshEvaluator(HRESULT answer) : answer_(answer) {}

  // Every out-parameter is cleared first, so a refusal hands back zero counts and null arrays, not
  // whatever the caller's variables held.
  HRESULT Tessellate(LONG* valueCount, LONG** facets, LONG* vertexCount, float** vertices, float** normals) override {
    *valueCount = 0, *facets = nullptr, *vertexCount = 0, *vertices = nullptr, *normals = nullptr;
    // The answer given at construction decides alone: any failing HRESULT is returned as it
    // stands, and any other answer, S_OK included, sends the mesh.
    if (FAILED(answer_)) return answer_;
    // Each triangle is written as its vertex count and then its indices: 3 then 2, 1, 0, and 3
    // then 3, 1, 2. That makes the eight values, saved as the triangles [2, 1, 0, 3, 1, 2].
    static constexpr LONG kFacets[] = {3, 2, 1, 0, 3, 3, 1, 2};
    *facets = static_cast<LONG*>(CoTaskMemAlloc(sizeof kFacets));
    // The arrays are COM task memory, the allocator COM out-arrays are handed over in. sizeof
    // kFacets counts bytes, so the allocation holds all eight LONGs the copy writes.
    std::copy(std::begin(kFacets), std::end(kFacets), *facets);
    *valueCount = 8;
    *vertexCount = 4;
    *vertices = static_cast<float*>(CoTaskMemAlloc(12 * sizeof(float)));
    *normals = static_cast<float*>(CoTaskMemAlloc(12 * sizeof(float)));
    // Vertex k owns the floats at i = 3k, 3k + 1 and 3k + 2, and only the first is set, to i / 3 =
    // k. So vertex k sits at (k, 0, 0), and the last is (3, 0, 0).
    for (int i = 0; i < 12; ++i) (*vertices)[i] = i % 3 == 0 ? static_cast<float>(i / 3) : 0.0f;
    // Only the third float of each vertex is 1, so every normal is (0, 0, 1).
    for (int i = 0; i < 12; ++i) (*normals)[i] = i % 3 == 2 ? 1.0f : 0.0f;
    return S_OK;
  }
  // The exact-geometry queries all refuse; these tests read only the facets.
  HRESULT Evaluate(const double*, double*) override { return E_NOTIMPL; }
  HRESULT EvaluateNormal(const double*, double*) override { return E_NOTIMPL; }
  HRESULT ProjectPoint(const double*, double*, double*) override { return E_NOTIMPL; }
  HRESULT EdgeLength(double, double, double*) override { return E_NOTIMPL; }
  HRESULT SurfaceVectors(double*, double*) override { return E_NOTIMPL; }
  HRESULT Reserved() override { return E_NOTIMPL; }

 private:
  HRESULT answer_;
};

class FacetReaderTest : public ::testing::Test {
 protected:
  // A body of a faceted face, a faceted face that refuses, and a plane face;
  // the faces as the host saved them.
  nlohmann::json SavedFaces(bool probe) {
    // The switch is set before anything is built, because the save decides from it whether faces
    // of exact geometry are asked for facets too.
    host.SetProbeOnSave(probe);
    auto model = Create<HostModel>(CLSID_HostModel);
    ComPtr<HostAssemblyPart> root;
    EXPECT_EQ(model->CreatePart(root.Put()), S_OK);
    ComPtr<HostGeometryBuilder> builder = Create<HostGeometryBuilder>(CLSID_HostGeometryBuilder);
    ComPtr<HostEntity> body, bodyItem;
    EXPECT_EQ(builder->CreateEntity(8, 0, nullptr, 0, nullptr, nullptr, body.Put()), S_OK);
    EXPECT_EQ(builder->AddChild(body.Get(), 0, bodyItem.Put(), 1), S_OK);
    // The three faces in saving order are two faceted faces, the second refusing with E_FAIL, and
    // then the plane face, whose evaluator would answer if asked.
    const std::pair<LONG, HRESULT> faces[] = {{12800, S_OK}, {12800, E_FAIL}, {32, S_OK}};
    for (const auto& [kind, answer] : faces) {
      // Four reals give the unit parameter box, the same for every face.
      const double box[] = {0, 0, 1, 1};
      ComPtr<HostEntity> face, link;
      EXPECT_EQ(builder->CreateEntity(kind, 0, nullptr, 4, box, platform::MakeComObject<MeshEvaluator>(answer).Get(),
                                      face.Put()),
                S_OK);
      // Puts the face into the body under the item AddChild made. Faces are linked in creation
      // order, which is the order the checks index by.
      EXPECT_EQ(builder->FinishEntity(body.Get(), face.Get(), bodyItem.Get(), 1, 0, link.Put(), 1), S_OK);
    }
    ComPtr<HostPart> part;
    EXPECT_EQ(model->AttachGeometry(root.Get(), builder.Get(), part.Put()), S_OK);
    EXPECT_EQ(model->SaveToFile(BstrHolder(u"C:\\host.json"), 0, 1), S_OK);
    std::ifstream file(drive.OnDriveC("host.json"));
    // Only the one body's faces are returned, indexed in the order they were linked.
    return nlohmann::json::parse(file)["parts"][0]["children"][0]["bodies"][0]["faces"];
  }

  hosttest::DriveFolder drive;
  simhost::Recorder host;
};

TEST_F(FacetReaderTest, AFacetedFacesMeshIsWrittenWithTheFace) {
  const nlohmann::json faces = SavedFaces(false);
  ASSERT_EQ(faces.size(), 3u);
  EXPECT_EQ(faces[0]["facets"], nlohmann::json::parse(R"({
      "vertices": [0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 2.0, 0.0, 0.0, 3.0, 0.0, 0.0],
      "triangles": [2, 1, 0, 3, 1, 2]})"));
  // The refusal is written as its HRESULT in hexadecimal: E_FAIL is 0x80004005.
  EXPECT_EQ(faces[1]["facets"], nlohmann::json::parse(R"({"failure": "0x80004005"})"));
  EXPECT_FALSE(faces[2].contains("facets")) << "a face of exact geometry is not asked";
}

TEST_F(FacetReaderTest, ProbingTheHostReadsEveryFacesFacets) {
  const nlohmann::json faces = SavedFaces(true);
  ASSERT_EQ(faces.size(), 3u);
  // With probing, the plane face is asked as well, and its evaluator answers with the same two
  // triangles.
  EXPECT_EQ(faces[2]["facets"]["triangles"], nlohmann::json::parse("[2, 1, 0, 3, 1, 2]"));
}

}  // namespace
