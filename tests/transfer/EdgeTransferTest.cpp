// Edges and vertices: an edge made once and used by both its faces in
// opposite senses, vertices shared by every edge end that meets there and
// keyed by the largest edge, the mark of faces whose edge ends don't meet,
// and a vertex the session cannot list.
#include <map>
#include <set>

#include "BrepFixture.h"
#include "platform/TextConversion.h"
#include "sim/creo/SampleParts.h"

namespace {

TEST_F(BrepTest, AnEdgeIsMadeOnceAndItsFacesRunItInOppositeSenses) {
  Use(sim::BuildBlockPart(u"B", 40, 20, 10));
  ASSERT_EQ(Transfer(), S_OK);
  const simhost::BodyTopology block = Topology(Bodies().at(0));
  EXPECT_EQ(block.edges.size(), 12u);
  EXPECT_EQ(block.vertices.size(), 8u);
  std::map<int, std::vector<int>> senses;
  for (const auto& face : block.faces)
    for (const auto& loop : face.loops)
      for (std::size_t i = 0; i < loop.edges.size(); ++i) senses[loop.edges[i]].push_back(loop.senses[i]);
  for (const auto& [edge, uses] : senses) {
    ASSERT_EQ(uses.size(), 2u) << edge;
    EXPECT_NE(uses[0], uses[1]) << edge;
  }
  std::set<std::vector<double>> corners;
  for (int edge : block.edges) EXPECT_EQ(simhost::VerticesOf(host.Data(), edge).size(), 2u);
  for (int vertex : block.vertices) corners.insert(Entity(vertex).reals);
  std::set<std::vector<double>> box;
  for (double x : {0.0, 40.0})
    for (double y : {0.0, 20.0})
      for (double z : {0.0, 10.0}) box.insert({x, y, z});
  EXPECT_EQ(corners, box);
}

TEST_F(BrepTest, AVertexIsKeyedByTheLargestEdgeThatMeetsThere) {
  Use(sim::BuildBlockPart(u"B"), u"B");
  ASSERT_EQ(Transfer(), S_OK);
  // What the session lists at each corner: the largest edge id and its end.
  std::set<std::string> expected;
  for (int id = 1; id < 100; ++id) {
    ProEdge edge = nullptr;
    if (ProEdgeInit(collector->model, id, &edge) != PRO_TK_NO_ERROR) continue;
    for (int end : {PRO_EDGE_END_START, PRO_EDGE_END_END}) {
      ProEdge* edges = nullptr;
      int* ends = nullptr;
      ProSurface* surfaces = nullptr;
      ASSERT_EQ(ProEdgeVertexdataGet(edge, end, &edges, &ends, &surfaces), PRO_TK_NO_ERROR);
      int count = 0;
      ProArraySizeGet(edges, &count);
      int largest = 0;
      int largestEnd = 0;
      for (int i = 0; i < count; ++i) {
        int meeting = 0;
        ProEdgeIdGet(edges[i], &meeting);
        if (meeting > largest) largest = meeting, largestEnd = ends[i];
      }
      expected.insert(std::string("B").append(
          std::to_string(largestEnd == PRO_EDGE_END_START ? -largest : -20000000 - largest)));
      ProArrayFree(&edges);
      ProArrayFree(&ends);
      ProArrayFree(&surfaces);
    }
  }
  std::set<std::string> keys;
  for (int vertex : Topology(Bodies().at(0)).vertices) keys.insert(Key(vertex));
  EXPECT_EQ(keys, expected);
}

TEST_F(BrepTest, AFaceWhoseEdgeEndsMeetOnlyInPairsIsMarkedWhileSplitting) {
  // The void's halves meet at the poles through their two dividing edges
  // only; the first half made those edges and is marked.
  Use(sim::BuildHollowBlock(u"H"));
  ASSERT_EQ(Transfer(), S_OK);
  EXPECT_TRUE(collector->namedSelections.empty());

  TearDown();
  SetUp();
  SplitBodies();
  Use(sim::BuildHollowBlock(u"H"));
  ASSERT_EQ(Transfer(), S_OK);
  int sphere = 0;
  for (int id = 1; id < 100 && !sphere; ++id) {
    ProSurface surface = nullptr;
    int type = 0;
    if (ProSurfaceInit(collector->model, id, &surface) == PRO_TK_NO_ERROR &&
        ProSurfaceTypeGet(surface, &type) == PRO_TK_NO_ERROR && type == PRO_SRF_TORUS) {
      sphere = id;
    }
  }
  ASSERT_EQ(collector->namedSelections.size(), 1u);
  const auto& [face, name] = *collector->namedSelections.begin();
  EXPECT_EQ(Entity(face).kind, 256);
  EXPECT_EQ(name.ToU16String(), u"ProblematicFace" + platform::ToUtf16(std::to_string(sphere)));
}

TEST_F(BrepTest, AVertexTheSessionCannotListIsMadeAtItsEdgesEnd) {
  Use(sim::BuildBlockPart(u"B", 40, 20, 10));
  CreoFaults().FailOnce("ProEdgeVertexdataGet", PRO_TK_GENERAL_ERROR);
  ASSERT_EQ(Transfer(), S_OK);
  const simhost::BodyTopology block = Topology(Bodies().at(0));
  EXPECT_EQ(block.edges.size(), 12u);
  EXPECT_EQ(block.vertices.size(), 9u) << "the corner's other edges share one vertex of their own";
  std::set<std::vector<double>> corners;
  for (int vertex : block.vertices) corners.insert(Entity(vertex).reals);
  EXPECT_EQ(corners.size(), 8u) << "both lie on the corner";
  for (int edge : block.edges) EXPECT_EQ(simhost::VerticesOf(host.Data(), edge).size(), 2u);
}

}  // namespace
