// Faces and their loops: inner loops after the outer loop that holds them, a
// surface of several outer contours sent whole or one face per contour, and
// a surface met twice sent once.
#include <algorithm>
#include <set>

#include "BrepFixture.h"
#include "sim/creo/SampleParts.h"

namespace {

template <class Item, class Visit, class... Args>
std::vector<Item> Collect(Visit visit, Args... args) {
  std::vector<Item> items;
  visit(
      args...,
      [](Item item, ProError, void* data) {
        static_cast<std::vector<Item>*>(data)->push_back(item);
        return PRO_TK_NO_ERROR;
      },
      nullptr, &items);
  return items;
}
std::vector<ProContour> ContoursOf(ProSurface surface) { return Collect<ProContour>(ProSurfaceContourVisit, surface); }
std::vector<ProEdge> EdgesOf(ProSurface surface, ProContour contour) {
  return Collect<ProEdge>(ProContourEdgeVisit, surface, contour);
}

std::vector<int> LoopCodes(const simhost::FaceTopology& face) {
  std::vector<int> codes;
  for (const auto& loop : face.loops) codes.push_back(loop.code);
  return codes;
}

// The faces of the only body, by the codes of their loops.
std::multiset<std::vector<int>> LoopShapes(const BrepTest& test) {
  std::multiset<std::vector<int>> shapes;
  for (const auto& face : test.Topology(test.Bodies().at(0)).faces) shapes.insert(LoopCodes(face));
  return shapes;
}

TEST_F(BrepTest, InnerLoopsFollowTheOuterLoopThatHoldsThem) {
  Use(sim::BuildPlateWithHoles(u"PLATE", 2));
  ASSERT_EQ(Transfer(), S_OK);
  // Top and bottom with their two holes; four sides; each hole two halves.
  EXPECT_EQ(LoopShapes(*this), (std::multiset<std::vector<int>>{{2, 1, 1}, {2, 1, 1}, {2}, {2}, {2}, {2}, {2}, {2}, {2}, {2}}));

  // A surface of two outer contours, the second holding both holes, sent
  // whole: each hole after its outer contour, the last visited first.
  TearDown();
  SetUp();
  Use(brep_parts::TwoLumpsWithHoles());
  ASSERT_EQ(Transfer(), S_OK);
  std::vector<simhost::FaceTopology> bored;
  for (const auto& face : Topology(Bodies().at(0)).faces)
    if (face.loops.size() == 4) bored.push_back(face);
  ASSERT_EQ(bored.size(), 2u) << "top and bottom";
  for (const auto& face : bored) EXPECT_EQ(LoopCodes(face), (std::vector<int>{2, 2, 1, 1}));
  // Each hole's two half-circle edges close its loop.
  for (const auto& face : bored) {
    EXPECT_EQ(face.loops[2].edges.size(), 2u);
    EXPECT_EQ(face.loops[3].edges.size(), 2u);
  }
}

TEST_F(BrepTest, ASurfaceOfTwoOuterContoursIsOneFaceOrOneFacePerContour) {
  Use(brep_parts::GroovedBlock(), u"G");
  ASSERT_EQ(Transfer(), S_OK);
  EXPECT_EQ(Topology(Bodies().at(0)).faces.size(), 9u);
  EXPECT_EQ(LoopShapes(*this).count({2, 2}), 1u) << "the grooved top, whole";

  TearDown();
  SetUp();
  SplitBodies();
  sim::Model& grooved = brep_parts::GroovedBlock();
  Use(grooved, u"G");
  ASSERT_EQ(Transfer(), S_OK);
  const simhost::BodyTopology body = Topology(Bodies().at(0));
  EXPECT_EQ(body.faces.size(), 10u);
  EXPECT_EQ(LoopShapes(*this).count({2, 2}), 0u);
  // The two pieces are keyed by the surface and their outer contour's edges.
  std::map<std::string, int> byKey;
  for (const auto& face : body.faces) ++byKey[Key(face.id)];
  EXPECT_EQ(byKey.size(), body.faces.size()) << "every piece has a key of its own";
  EXPECT_FALSE(collector->decomposeFailed);
}

TEST_F(BrepTest, APieceIsKeyedByItsSurfaceAndTheEdgesOfItsOuterContour) {
  SplitBodies();
  Use(brep_parts::GroovedBlock(), u"G");
  ASSERT_EQ(Transfer(), S_OK);
  std::set<std::string> keys;
  for (const auto& face : Topology(Bodies().at(0)).faces) keys.insert(Key(face.id));

  // The grooved top, as the session shows it: one surface, two outer contours.
  std::vector<std::string> expected;
  for (int id = 1; id < 200; ++id) {
    ProSurface surface = nullptr;
    if (ProSurfaceInit(collector->model, id, &surface) != PRO_TK_NO_ERROR) continue;
    std::vector<std::string> pieces;
    for (ProContour contour : ContoursOf(surface)) {
      int traversal = 0;
      ProContourTraversalGet(contour, &traversal);
      if (traversal != PRO_CONTOUR_OUTER) continue;
      std::string key = std::string("G").append(std::to_string(id));
      for (ProEdge edge : EdgesOf(surface, contour)) {
        int edgeId = 0;
        ProEdgeIdGet(edge, &edgeId);
        key += std::to_string(edgeId);
      }
      pieces.push_back(key);
    }
    if (pieces.size() == 2) expected = pieces;
  }
  ASSERT_EQ(expected.size(), 2u);
  for (const std::string& key : expected) EXPECT_EQ(keys.count(key), 1u) << key;
}

TEST_F(BrepTest, ASurfaceMetAgainIsOnlyClosedInTheBody) {
  Use(sim::BuildBlockPart(u"B"));
  collector->builder = builder.Get();
  ComPtr<HostEntity> body;
  ASSERT_EQ(collector->CreateSolidBody(builder.Get(), collector->model, u"", body.Put()), S_OK);
  ASSERT_EQ(builder->AddChild(body.Get(), 0, collector->bodyItem.Put(), 1), S_OK);
  ProSurface surface = nullptr;
  for (int id = 1; id < 50 && !surface; ++id) ProSurfaceInit(collector->model, id, &surface);
  ASSERT_TRUE(surface);
  ASSERT_EQ(collector->OnSolidSurface(surface, PRO_TK_NO_ERROR), PRO_TK_NO_ERROR);
  ASSERT_EQ(collector->OnSolidSurface(surface, PRO_TK_NO_ERROR), PRO_TK_NO_ERROR);
  EXPECT_EQ(Faces(), 1);
  ASSERT_EQ(collector->hostFaces.size(), 1u);
  LONG face = 0;
  collector->hostFaces.begin()->second->GetId(&face);
  int closings = 0;
  int loops = 0;
  for (const simhost::EntityRecord& entity : host.Data().entities) {
    if (entity.role == simhost::EntityRecord::Role::Link && entity.child == face) ++closings;
    if (entity.role == simhost::EntityRecord::Role::Child && entity.parent == face) ++loops;
  }
  EXPECT_EQ(closings, 2);
  EXPECT_EQ(loops, 1);
}

}  // namespace
