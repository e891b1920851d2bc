// The evaluator's facets: the host's arrays from a kept mesh or from joined
// meshes, the refusals, and the facets of one piece of a split surface cut
// from the surface's fresh facets.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BrepFixture.h"
#include "SurfaceContours.h"
#include "creo/Toolkit.h"
#include "platform/TaskMemory.h"
#include "sim/creo/FailureInjector.h"
#include "sim/creo/Model.h"
#include "sim/creo/SampleParts.h"
#include "sim/creo/Session.h"
#include "transfer/CEvaluator.h"
#include "transfer/SurfaceTessellation.h"

namespace {

struct Sent {
  HRESULT hr = E_FAIL;
  std::vector<LONG> facets;
  LONG vertexCount = -1;
  std::vector<float> vertices;
  std::vector<float> normals;
};

Sent Ask(IABrEvaluator& evaluator) {
  Sent sent;
  LONG facetValues = -1;
  LONG* facets = reinterpret_cast<LONG*>(1);
  float* vertices = reinterpret_cast<float*>(1);
  float* normals = reinterpret_cast<float*>(1);
  sent.hr = evaluator.Tessellate(&facetValues, &facets, &sent.vertexCount, &vertices, &normals);
  if (facets && facetValues > 0) sent.facets.assign(facets, facets + facetValues);
  if (vertices && sent.vertexCount > 0) sent.vertices.assign(vertices, vertices + 3 * sent.vertexCount);
  if (normals && sent.vertexCount > 0) sent.normals.assign(normals, normals + 3 * sent.vertexCount);
  if (FAILED(sent.hr)) {
    // A refusal leaves every output empty.
    EXPECT_EQ(facetValues, 0);
    EXPECT_EQ(facets, nullptr);
    EXPECT_EQ(sent.vertexCount, 0);
    EXPECT_EQ(vertices, nullptr);
    EXPECT_EQ(normals, nullptr);
  }
  CoTaskMemFree(facets);
  CoTaskMemFree(vertices);
  CoTaskMemFree(normals);
  return sent;
}

TessMesh Mesh(int vertices, std::vector<TessMesh::Triangle> triangles) {
  TessMesh mesh;
  for (int v = 0; v < vertices; ++v) {
    mesh.vertices.push_back({static_cast<double>(v), 0, 0});
    mesh.normals.push_back({0, 0, 1});
  }
  mesh.triangles = std::move(triangles);
  return mesh;
}

ComPtr<CEvaluator> Allowed() {
  ComPtr<CEvaluator> evaluator = platform::MakeComObject<CEvaluator>();
  evaluator->Init(evaluator_kind::kSurface, nullptr, nullptr);
  evaluator->SetTessellationAllowed(1);
  return evaluator;
}

TEST(EvaluatorTessellation, KeptAndJoinedMeshesAsTheHostReadsThem) {
  struct Case {
    const char* name;
    std::vector<TessMesh> pieces;  // one piece: the kept mesh
    std::vector<LONG> facets;
    LONG vertexCount;
  };
  const Case cases[] = {
      {"one mesh, corners reversed", {Mesh(4, {{0, 1, 2}, {2, 1, 3}})}, {3, 2, 1, 0, 3, 3, 1, 2}, 4},
      {"two meshes", {Mesh(3, {{0, 1, 2}}), Mesh(3, {{0, 2, 1}})}, {3, 2, 1, 0, 3, 4, 5, 3}, 6},
      // The second mesh's triangles index past every vertex of the first,
      // used or not.
      {"a last vertex no triangle uses", {Mesh(4, {{0, 1, 2}}), Mesh(3, {{0, 1, 2}})}, {3, 2, 1, 0, 3, 6, 5, 4}, 7},
      {"a mesh of vertices only", {Mesh(2, {}), Mesh(3, {{0, 1, 2}})}, {3, 4, 3, 2}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComPtr<CEvaluator> evaluator = Allowed();
    if (c.pieces.size() == 1) {
      evaluator->SetCachedMesh(c.pieces[0]);
    } else {
      evaluator->SetMeshPieces(c.pieces.data(), static_cast<int>(c.pieces.size()));
    }
    const Sent sent = Ask(*evaluator);
    ASSERT_EQ(sent.hr, S_OK);
    EXPECT_EQ(sent.facets, c.facets);
    EXPECT_EQ(sent.vertexCount, c.vertexCount);
    EXPECT_EQ(sent.vertices.size(), 3u * c.vertexCount);
    EXPECT_EQ(sent.normals.size(), 3u * c.vertexCount);
  }
}

TEST(EvaluatorTessellation, ValuesTooSmallForAFloatAreSentAsZero) {
  TessMesh mesh = Mesh(3, {{0, 1, 2}});
  mesh.normals[1] = {1e-40, -1e-40, 1};
  mesh.vertices[2] = {1.5e-38, 2, 3};
  ComPtr<CEvaluator> evaluator = Allowed();
  evaluator->SetCachedMesh(mesh);
  const Sent sent = Ask(*evaluator);
  ASSERT_EQ(sent.hr, S_OK);
  EXPECT_EQ(sent.normals[3], 0.0f);
  EXPECT_EQ(sent.normals[4], 0.0f);
  EXPECT_EQ(sent.vertices[6], 1.5e-38f);
}

TEST(EvaluatorTessellation, RefusalsLeaveTheOutputsEmpty) {
  struct Case {
    const char* name;
    ComPtr<CEvaluator> evaluator;
    HRESULT hr;
  };
  ComPtr<CEvaluator> notAllowed = platform::MakeComObject<CEvaluator>();
  notAllowed->Init(evaluator_kind::kSurface, nullptr, nullptr);
  notAllowed->SetCachedMesh(Mesh(3, {{0, 1, 2}}));
  ComPtr<CEvaluator> edge = platform::MakeComObject<CEvaluator>();
  edge->Init(evaluator_kind::kEdge, nullptr, nullptr);
  ComPtr<CEvaluator> empty = Allowed();
  empty->SetMeshPieces(nullptr, 0);
  ComPtr<CEvaluator> noTriangles = Allowed();
  noTriangles->SetCachedMesh(Mesh(3, {}));
  ComPtr<CEvaluator> badIndex = Allowed();
  badIndex->SetCachedMesh(Mesh(3, {{0, 1, 3}}));
  ComPtr<CEvaluator> noSurface = Allowed();
  const Case cases[] = {
      {"facets not allowed", notAllowed, E_NOTIMPL},
      {"an edge", edge, E_NOTIMPL},
      {"no meshes", empty, E_FAIL},
      {"no triangles", noTriangles, E_FAIL},
      {"an index past the vertices", badIndex, E_FAIL},
      {"no surface to compute them for", noSurface, E_FAIL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Ask(*c.evaluator).hr, c.hr);
  }
}

// A face's evaluator computes its surface's facets itself, also after the
// transfer context is gone.
TEST(EvaluatorTessellation, AFaceComputesItsSurfacesFacets) {
  sim::Session::Reset();
  sim::Model& block = sim::BuildBlockPart(u"B");
  auto owner = std::make_unique<PartDataCollector>();
  owner->model = static_cast<ProMdl>(&block);
  ProSurface surface = nullptr;
  ProSolidSurfaceVisit(
      owner->model,
      [](ProSurface s, ProError, void* data) -> ProError { return *static_cast<ProSurface*>(data) = s, PRO_TK_CONTINUE; },
      nullptr, &surface);
  ASSERT_NE(surface, nullptr);
  ComPtr<CEvaluator> evaluator = platform::MakeComObject<CEvaluator>();
  evaluator->Init(evaluator_kind::kSurface, surface, owner.get());
  evaluator->SetTessellationAllowed(1);
  owner.reset();
  TessMesh expected;
  ASSERT_EQ(ReadSurfaceTessellation(surface, expected), SurfaceTessellation::kRead);
  const Sent sent = Ask(*evaluator);
  ASSERT_EQ(sent.hr, S_OK);
  EXPECT_EQ(sent.vertexCount, expected.VertexCount());
  EXPECT_EQ(sent.facets.size(), 4 * expected.triangles.size());
  sim::Session::Get().Failures().FailOnce("ProSurfaceTessellationGet", PRO_TK_GENERAL_ERROR);
  EXPECT_EQ(Ask(*evaluator).hr, E_FAIL);
  sim::Session::Reset();
}

using SplitFaceTest = BrepTest;

// A surface split into one face per outer contour: each face's facets are
// the surface's facets of its own piece, also after the transfer ended.
TEST_F(SplitFaceTest, EachPieceOfASplitSurfaceGivesTheFacetsOfItsContour) {
  simhost::SettingsValues values;
  values.splitDisjointBodies = 1;
  values.evaluatorTessellation = 1;
  Initialize(values);
  sim::Model& part = brep_parts::GroovedBlock();
  Use(part);
  ASSERT_EQ(Transfer(), S_OK);
  ASSERT_EQ(collector->facePieces.size(), 0u) << "emptied after the walk";
  collector.reset();

  int pieces = 0;
  for (const simhost::EntityRecord& e : host.Data().entities) {
    if (e.role != simhost::EntityRecord::Role::Entity || e.kind != 32 || !e.evaluator) continue;
    const Sent sent = Ask(*e.evaluator);
    ASSERT_EQ(sent.hr, S_OK) << Key(e.id);
    double low[3] = {1e300, 1e300, 1e300}, high[3] = {-1e300, -1e300, -1e300};
    for (std::size_t v = 0; v < sent.vertices.size(); v += 3)
      for (int k = 0; k < 3; ++k) {
        low[k] = std::min<double>(low[k], sent.vertices[v + k]);
        high[k] = std::max<double>(high[k], sent.vertices[v + k]);
      }
    // The top of the block (z = 10) either side of the groove, which runs
    // across x from 20 to 30: a piece lies wholly on one side.
    if (low[2] < 10 - 1e-4 || high[2] > 10 + 1e-4) continue;
    ++pieces;
    EXPECT_TRUE(high[0] <= 20 + 1e-4 || low[0] >= 30 - 1e-4) << Key(e.id) << ": x " << low[0] << " to " << high[0];
  }
  EXPECT_EQ(pieces, 2) << "the top of the block either side of the groove";
}

// Two groups inside the contour's box: the one touching an end of the
// contour's edges is the face's, whatever comes first.
TEST_F(SplitFaceTest, AmongGroupsInsideTheContoursBoxTheOneAtItsEdgesIsChosen) {
  sim::Model& part = brep_parts::GroovedBlock();
  Use(part);
  ProSurface top = nullptr;
  for (const auto& [surface, outer] : SurfacesWithOuterContours(part))
    if (outer == 2) top = surface;
  ASSERT_NE(top, nullptr) << "the top of two outer contours";
  const ProContour contour = ContoursOf(top).front();

  collector->currentSurface = top;
  collector->contourCount = 2;
  ASSERT_EQ(collector->CheckFaceTessellation(), S_OK);
  ASSERT_EQ(collector->vertexGroups.size(), 2u);
  ProOutline box{};
  ASSERT_EQ(ProContourBoundbox3dCompute(top, contour, box), PRO_TK_NO_ERROR);
  // The contour's own group, found by its box, and a decoy in the middle of
  // that box that no edge ends at, put first.
  std::map<std::int32_t, Point3> own;
  for (const auto& [key, group] : collector->vertexGroups)
    if (group.begin()->second.x >= box[0][0] - 1e-6 && group.begin()->second.x <= box[1][0] + 1e-6) own = group;
  ASSERT_FALSE(own.empty());
  const Point3 middle{(box[0][0] + box[1][0]) / 2, (box[0][1] + box[1][1]) / 2, (box[0][2] + box[1][2]) / 2};
  collector->vertexGroups = {{0, {{1000000, middle}}}, {1, own}};
  collector->splitDisjoint = 1;
  collector->currentContour = contour;

  ComPtr<CEvaluator> evaluator = platform::MakeComObject<CEvaluator>();
  evaluator->Init(evaluator_kind::kSurface, top, collector.get());
  evaluator->SetTessellationAllowed(1);
  // A group naming a vertex the fresh facets don't have: the vertices sent
  // are those written, never the group's count.
  std::map<std::int32_t, Point3> stale = own;
  stale.emplace(1000000, middle);
  collector->vertexGroups = {{0, stale}, {1, {{2000000, Point3{1e6, 1e6, 1e6}}}}};
  ComPtr<CEvaluator> staleGroup = platform::MakeComObject<CEvaluator>();
  staleGroup->Init(evaluator_kind::kSurface, top, collector.get());
  staleGroup->SetTessellationAllowed(1);
  // A surface whose check failed is sent whole: one group for two contours.
  collector->vertexGroups = {{0, own}};
  ComPtr<CEvaluator> fallback = platform::MakeComObject<CEvaluator>();
  fallback->Init(evaluator_kind::kSurface, top, collector.get());
  fallback->SetTessellationAllowed(1);
  collector.reset();
  const Sent sent = Ask(*evaluator);
  ASSERT_EQ(sent.hr, S_OK);
  EXPECT_EQ(sent.vertexCount, static_cast<LONG>(own.size()));
  const Sent written = Ask(*staleGroup);
  ASSERT_EQ(written.hr, S_OK);
  EXPECT_EQ(written.vertexCount, static_cast<LONG>(own.size()));
  EXPECT_EQ(written.facets, sent.facets);

  // Split off, or sent whole, the whole surface.
  TessMesh whole;
  ASSERT_EQ(ReadSurfaceTessellation(top, whole), SurfaceTessellation::kRead);
  ComPtr<CEvaluator> unsplit = platform::MakeComObject<CEvaluator>();
  unsplit->Init(evaluator_kind::kSurface, top, nullptr);
  unsplit->SetTessellationAllowed(1);
  for (CEvaluator* each : {unsplit.Get(), fallback.Get()}) {
    const Sent all = Ask(*each);
    ASSERT_EQ(all.hr, S_OK);
    EXPECT_EQ(all.vertexCount, whole.VertexCount());
    EXPECT_EQ(all.facets.size(), 4 * whole.triangles.size());
    EXPECT_LT(sent.facets.size(), all.facets.size());
  }
}

}  // namespace
