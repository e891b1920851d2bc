// The part as facets: one faceted face per surface (geometry mode 1) with
// the surface's contours as its loops, or one faceted face for the whole
// part (mode 2); the faces' evaluators answer their facets from their own
// copy, also after the transfer context is gone.
#include <cmath>
#include <numeric>
#include <set>

#include "BrepFixture.h"
#include "SurfaceContours.h"
#include "creo/Toolkit.h"
#include "platform/TaskMemory.h"
#include "sim/creo/SampleBracket.h"
#include "sim/creo/SampleParts.h"
#include "sim/host/FacetReader.h"

namespace {

constexpr int kFacetedFace = 12800;

class FacetedTransferTest : public BrepTest {
 protected:
  void UseFacets(sim::Model& model, int mode) {
    Use(model);
    collector->SetTransferOption(mode);
  }
  HRESULT TransferFacets(int mode, int bodyKinds = 8) {
    return mode == 1 ? collector->TransferFacetedSurfaces(builder.Get(), bodyKinds, 1, 1)
                     : collector->TransferFacetedPart(builder.Get(), bodyKinds, 1, 1);
  }
  std::vector<int> FacetedFaces() const {
    std::vector<int> faces;
    for (int id : host.Data().builders.back().entities)
      if (Entity(id).role == simhost::EntityRecord::Role::Entity && Entity(id).kind == kFacetedFace) faces.push_back(id);
    return faces;
  }
  // How often the face was linked into a body.
  int BodyLinks(int face) const {
    int links = 0;
    for (const simhost::EntityRecord& e : host.Data().entities)
      if (e.role == simhost::EntityRecord::Role::Link && e.child == face && Entity(e.parent).kind == 8) ++links;
    return links;
  }
};

// The triangles the TOOLKIT makes of the part at the given settings.
int PartTriangles(sim::Model& model, double chordHeight, double angleControl) {
  ProTessellationRecord* records = nullptr;
  ProPartTessellate(static_cast<ProMdl>(&model), chordHeight, angleControl, true, &records);
  int count = 0, triangles = 0;
  ProArraySizeGet(records, &count);
  for (int r = 0; r < count; ++r) triangles += records[r].facetCount;
  ProPartTessellationFree(&records);
  return triangles;
}

TEST_F(FacetedTransferTest, TheWholePartIsOneFacetedFaceOfOneBody) {
  sim::Model& bracket = sim::BuildBracket();
  UseFacets(bracket, 2);
  ASSERT_EQ(TransferFacets(2), S_OK);
  EXPECT_EQ(collector->GetResultFlag(), 0);
  ASSERT_EQ(Bodies().size(), 1u);
  const std::vector<int> faces = FacetedFaces();
  ASSERT_EQ(faces.size(), 1u);
  const simhost::EntityRecord& face = Entity(faces[0]);
  EXPECT_EQ(face.ints, std::vector<std::int32_t>{1});
  EXPECT_EQ(face.reals, (std::vector<double>{0, 0, 1, 1}));
  EXPECT_EQ(BodyLinks(face.id), 1);
  EXPECT_EQ(host.Data().builders.back().bodyEnds.size(), 1u);

  // The host reads the facets after the transfer context is gone; the face
  // has no surface of its own to evaluate.
  collector.reset();
  const simhost::FacetsRecord facets = simhost::ReadFacets(*face.evaluator);
  ASSERT_EQ(facets.result, S_OK);
  EXPECT_EQ(static_cast<int>(facets.triangles.size()) / 3, PartTriangles(bracket, 2.0, 0.55));
  const int vertices = static_cast<int>(facets.vertices.size()) / 3;
  for (std::int32_t index : facets.triangles) ASSERT_TRUE(index >= 0 && index < vertices);
  double uv[2] = {0.5, 0.5}, out[3], param[2];
  EXPECT_EQ(face.evaluator->Evaluate(uv, out), E_NOTIMPL);
  EXPECT_EQ(face.evaluator->EvaluateNormal(uv, out), E_NOTIMPL);
  EXPECT_EQ(face.evaluator->ProjectPoint(out, param, out), E_NOTIMPL);
  EXPECT_EQ(face.evaluator->SurfaceVectors(out, out), E_NOTIMPL);
}

// One face per surface, linked to the body once, with every contour of its
// surface as a loop: no second face record for the surface.
TEST_F(FacetedTransferTest, EachSurfaceIsOneFacetedFaceWithItsLoops) {
  for (const bool split : {false, true}) {
    SCOPED_TRACE(split ? "split" : "whole");
    TearDown();
    SetUp();
    if (split) SplitBodies();
    sim::Model& part = brep_parts::TwoLumpsWithHoles();
    UseFacets(part, 1);
    ASSERT_EQ(TransferFacets(1), S_OK);
    EXPECT_EQ(collector->GetResultFlag(), 0);
    EXPECT_EQ(Faces(), 0) << "no exact face besides the faceted ones";

    ProTessellationRecord* records = nullptr;
    ProPartTessellate(static_cast<ProMdl>(&part), 5.0, 0.65, true, &records);
    int count = 0;
    ProArraySizeGet(records, &count);
    const std::vector<int> faces = FacetedFaces();
    ASSERT_EQ(static_cast<int>(faces.size()), count);
    ASSERT_EQ(Bodies().size(), 1u);
    const simhost::BodyTopology topology = Topology(Bodies()[0]);
    ASSERT_EQ(static_cast<int>(topology.faces.size()), count);
    for (int r = 0; r < count; ++r) {
      EXPECT_EQ(BodyLinks(faces[r]), 1);
      EXPECT_EQ(topology.faces[r].id, faces[r]);
      EXPECT_EQ(static_cast<int>(topology.faces[r].loops.size()), ContoursOf(records[r].surface).size());
      for (const simhost::LoopTopology& loop : topology.faces[r].loops) EXPECT_FALSE(loop.edges.empty());
      const simhost::FacetsRecord facets = simhost::ReadFacets(*Entity(faces[r]).evaluator);
      EXPECT_EQ(static_cast<int>(facets.triangles.size()) / 3, records[r].facetCount);
    }
    ProPartTessellationFree(&records);
    EXPECT_EQ(collector->decomposeFailed, 0);
  }
}

// The faceted face of a surface evaluates its surface; its facets are its
// geometry, so the host can read them whatever the evaluator-tessellation
// setting says.
TEST_F(FacetedTransferTest, AFacetedSurfaceFaceEvaluatesItsSurfaceAndAlwaysGivesItsFacets) {
  UseFacets(sim::BuildCylinderPart(u"CYL"), 1);
  ASSERT_EQ(collector->evaluatorTessellation, 0);
  ASSERT_EQ(TransferFacets(1), S_OK);
  collector.reset();
  // Two half cylinders and two caps, each one faceted face.
  ASSERT_EQ(FacetedFaces().size(), 4u);
  for (int id : FacetedFaces()) {
    IABrEvaluator& evaluator = *Entity(id).evaluator;
    const simhost::FacetsRecord facets = simhost::ReadFacets(evaluator);
    EXPECT_EQ(facets.result, S_OK);
    EXPECT_FALSE(facets.triangles.empty());
    // Its surface answers, on the cylinder of radius 5 and height 20.
    const double uv[2] = {0, 0};
    double point[3] = {99, 99, 99};
    EXPECT_EQ(evaluator.Evaluate(uv, point), S_OK);
    EXPECT_LE(std::hypot(point[0], point[1]), 5 + 1e-9);
    EXPECT_GE(point[2], -1e-9);
    EXPECT_LE(point[2], 20 + 1e-9);
  }
}

TEST_F(FacetedTransferTest, APartWithoutFacetsSendsNoValidBody) {
  for (const int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    TearDown();
    SetUp();
    UseFacets(brep_parts::EmptyPart(), mode);
    ASSERT_EQ(TransferFacets(mode), S_OK);
    EXPECT_EQ(collector->GetResultFlag(), 1);
    EXPECT_EQ(Bodies().size(), 1u);
    EXPECT_EQ(FacetedFaces().size(), mode == 2 ? 1u : 0u) << "mode 2 sends its one face, empty";
    if (mode == 2) {
      EXPECT_EQ(simhost::ReadFacets(*Entity(FacetedFaces()[0]).evaluator).result, E_FAIL);
    }
    EXPECT_EQ(host.Data().builders.back().bodyEnds.size(), 1u);
  }
}

TEST_F(FacetedTransferTest, FacetsTheToolkitRefusesFailThePart) {
  for (const int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    TearDown();
    SetUp();
    UseFacets(sim::BuildBlockPart(u"B"), mode);
    collector->noBody = 0;  // as a part before may have left it
    CreoFaults().FailOnce("ProPartTessellate", PRO_TK_BAD_INPUTS);
    ASSERT_EQ(TransferFacets(mode), E_FAIL);
    EXPECT_TRUE(FacetedFaces().empty());
    EXPECT_EQ(collector->GetResultFlag(), 1) << "a failed part never passes as valid";
    EXPECT_EQ(host.Data().builders.back().bodyEnds.size(), 1u);
  }
}

TEST_F(FacetedTransferTest, ABodyTheBuilderRefusesFailsTheTransfer) {
  for (const int mode : {1, 2}) {
    TearDown();
    SetUp();
    UseFacets(sim::BuildBlockPart(u"B"), mode);
    host.Faults().FailOnce("HostGeometryBuilder::CreateEntity", host.Faults().Calls("HostGeometryBuilder::CreateEntity") + 1,
                           E_OUTOFMEMORY);
    EXPECT_EQ(TransferFacets(mode), E_OUTOFMEMORY) << mode;
    EXPECT_TRUE(host.Data().builders.back().entities.empty()) << mode;
  }
}

// Progress runs over the surfaces once each, up to 100; a cancel from the
// host ends the transfer with the surface it is in.
TEST_F(FacetedTransferTest, ProgressCountsEachSurfaceOnceAndACancelEndsTheTransfer) {
  UseFacets(sim::BuildPlateWithHoles(u"P", 4), 1);
  ASSERT_EQ(TransferFacets(1), S_OK);
  const int surfaces = static_cast<int>(FacetedFaces().size());
  EXPECT_EQ(collector->surfaceCount, surfaces);
  EXPECT_EQ(collector->surfacesDone, surfaces);
  EXPECT_EQ(Events().back(), "progress 100");

  TearDown();
  SetUp();
  UseFacets(sim::BuildPlateWithHoles(u"P", 4), 1);
  host.Faults().OnCall("HostGeometryBuilder::FinishEntity", host.Faults().Calls("HostGeometryBuilder::FinishEntity") + 3,
                       [this] { collector->RequestAbort(); });
  EXPECT_EQ(TransferFacets(1), E_ABORT);
  EXPECT_LT(static_cast<int>(FacetedFaces().size()), surfaces);
  EXPECT_EQ(Events().back(), "progress 100");
  EXPECT_EQ(host.Data().builders.back().bodyEnds.size(), 1u);
  EXPECT_TRUE(collector->hostEdges.empty()) << "the per-body state is reset";
  EXPECT_EQ(TransferFacets(2), E_ABORT) << "a cancel lasts for the rest of its transfer";
}

}  // namespace
