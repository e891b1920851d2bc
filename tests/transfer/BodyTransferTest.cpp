// The body walk of a B-rep part transfer: which kinds a part sends for the
// requested kinds and the host's choice for mixed parts, one body or one per
// shell, sheet bodies, and how a refused body, a cancel and unreadable data
// end a transfer.
#include <algorithm>
#include <set>

#include "BrepFixture.h"
#include "platform/TextConversion.h"
#include "sim/creo/GeomModel.h"
#include "sim/creo/SampleBracket.h"
#include "sim/creo/SampleParts.h"
#include "sim/creo/Session.h"
#include "sim/host/MessageTexts.h"

namespace {

std::string HostText(std::u16string_view key) { return platform::ToUtf8(*simhost::MessageText(key)); }

std::vector<int> KindsOf(const BrepTest& test, const std::vector<int>& bodies) {
  std::vector<int> kinds;
  for (int body : bodies) kinds.push_back(test.Entity(body).kind);
  return kinds;
}

TEST_F(BrepTest, RequestedKindsAndTheMixedChoiceDecideTheBodies) {
  // The bracket holds a solid and a quilt.
  struct Case {
    const char* name;
    int kinds;
    int choice;
    HRESULT result;
    std::vector<int> bodies;
    int noBody;
  };
  const Case cases[] = {
      {"solids only", 8, 1, S_OK, {8}, 0},
      {"sheets only", 4, 1, S_OK, {16}, 0},
      {"both, the host keeps the solid", 12, 1, S_OK, {8}, 0},
      {"both, the host keeps the sheets", 12, 2, S_OK, {16}, 0},
      {"both, the host keeps both", 12, 5, S_OK, {8, 16}, 0},
      {"both, the host keeps lines only", 12, 3, S_OK, {}, 1},
      {"both, an unknown choice keeps nothing", 12, 16, S_OK, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Use(sim::BuildBracket());
    EXPECT_EQ(Transfer(c.kinds, c.choice), c.result);
    EXPECT_EQ(KindsOf(*this, Bodies()), c.bodies);
    EXPECT_EQ(collector->GetResultFlag(), c.noBody);
  }
  // A solid and datum curves asked for, under every choice: the kinds the
  // choice keeps of the two; none kept, the part is skipped.
  const int keptKinds[17] = {0, 8, 4, 2, 1, 12, 10, 9, 6, 5, 3, 7, 11, 13, 14, 15, 0};
  std::size_t curves = 0;
  for (int choice = 1; choice <= 16; ++choice) {
    SCOPED_TRACE(choice);
    TearDown();
    SetUp();
    Use(sim::BuildBracket());
    EXPECT_EQ(Transfer(8 + 2, choice), S_OK);
    const std::vector<int> kinds = KindsOf(*this, Bodies());
    const bool solid = (keptKinds[choice] & 8) != 0;
    const bool lines = (keptKinds[choice] & 2) != 0;
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 8), solid ? 1 : 0);
    const auto curveBodies = static_cast<std::size_t>(std::count(kinds.begin(), kinds.end(), 17));
    if (lines && curves == 0) curves = curveBodies;
    EXPECT_EQ(curveBodies, lines ? curves : 0u);
    EXPECT_EQ(kinds.size(), (solid ? 1u : 0u) + curveBodies) << "no sheet body";
    EXPECT_EQ(collector->GetResultFlag(), solid || lines ? 0 : 1);
  }
  EXPECT_GE(curves, 2u) << "the bracket's datum curves";
}

TEST_F(BrepTest, AMixedPartWhoseKindsTheHostDropsIsSkippedWithAWarning) {
  Use(sim::BuildBracket(), u"bracket");
  EXPECT_EQ(Transfer(12, 3), S_OK);
  EXPECT_EQ(Events(), (std::vector<std::string>{"warning bracket: " + HostText(u"PI_ERR_MixedDim")}));
  std::vector<std::string> shown;
  for (const sim::MessageRecord& message : sim::Session::Get().Messages())
    shown.push_back(message.key + " " + platform::ToUtf8(message.argument));
  EXPECT_EQ(shown, (std::vector<std::string>{"KVVER18_2 Skipping multibody part %0w bracket",
                                             "KVVER18_2 Secondary Import Suggestion %0w bracket"}));
  EXPECT_EQ(host.Data().builders.back().completes, std::vector<int>{});
}

TEST_F(BrepTest, APartWithoutTheOnlyKindAskedForIsSkipped) {
  struct Case {
    const char* name;
    std::function<sim::Model&()> build;
    int kinds;
  };
  const Case cases[] = {
      {"solids asked of a quilt part", [] () -> sim::Model& { return sim::BuildQuiltPart(u"Q"); }, 8},
      {"sheets asked of a solid part", [] () -> sim::Model& { return sim::BuildBlockPart(u"B"); }, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Use(c.build(), u"ITEM");
    EXPECT_EQ(Transfer(c.kinds), S_FALSE);
    EXPECT_EQ(collector->GetResultFlag(), 1);
    EXPECT_TRUE(Bodies().empty());
    EXPECT_EQ(platform::ToUtf8(plugIn->GetPhaseText().View()), HostText(u"PI_MSG_SKIP_COMP") + "ITEM");
  }
}

TEST_F(BrepTest, APartWithNothingToSendSendsNothing) {
  Use(brep_parts::EmptyPart());
  EXPECT_EQ(Transfer(8 | 4 | 2), S_OK);
  EXPECT_EQ(collector->GetResultFlag(), 1);
  EXPECT_TRUE(host.Data().entities.empty());
}

TEST_F(BrepTest, DisjointSolidsAreOneBodyOrOneBodyPerShell) {
  Use(sim::BuildTwoLumps(u"LUMPS"), u"LUMPS");
  ASSERT_EQ(Transfer(), S_OK);
  ASSERT_EQ(Bodies().size(), 1u);
  EXPECT_EQ(Key(Bodies()[0]), "LUMPS");
  // The top, bottom, front and back surfaces reach into both lumps: one face
  // each, with an outer loop in each lump.
  const simhost::BodyTopology whole = Topology(Bodies()[0]);
  EXPECT_EQ(whole.edges.size(), 24u);
  EXPECT_EQ(whole.vertices.size(), 16u);
  int twoOuterLoops = 0;
  for (const auto& face : whole.faces) twoOuterLoops += face.loops.size() == 2;
  EXPECT_EQ(twoOuterLoops, 4);

  TearDown();
  SetUp();
  SplitBodies();
  sim::Model& lumps = sim::BuildTwoLumps(u"LUMPS");
  Use(lumps, u"LUMPS");
  ASSERT_EQ(Transfer(), S_OK);
  const std::vector<int> bodies = Bodies();
  ASSERT_EQ(bodies.size(), 2u);
  std::set<std::string> keys;
  for (int body : bodies) {
    const simhost::BodyTopology lump = Topology(body);
    EXPECT_EQ(lump.faces.size(), 6u);
    EXPECT_EQ(lump.edges.size(), 12u);
    EXPECT_EQ(lump.vertices.size(), 8u);
    keys.insert(Key(body));
    for (const auto& face : lump.faces) EXPECT_EQ(face.loops.size(), 1u);
  }
  EXPECT_EQ(keys.size(), 2u) << "each shell's body is keyed by its surface ids";
  std::set<int> named;
  for (const auto& [shell, body] : *collector->GetBodyList2()) named.insert(body);
  EXPECT_EQ(named, std::set<int>(bodies.begin(), bodies.end()));
}

TEST_F(BrepTest, AVoidBelongsToTheBodyOfTheSolidAroundIt) {
  SplitBodies();
  Use(sim::BuildHollowBlock(u"HOLLOW"));
  ASSERT_EQ(Transfer(), S_OK);
  ASSERT_EQ(Bodies().size(), 1u);
  const simhost::BodyTopology body = Topology(Bodies()[0]);
  EXPECT_EQ(body.faces.size(), 8u) << "six sides and the void's two halves";
}

TEST_F(BrepTest, AHoleOfAShellFaceIsKept) {
  SplitBodies();
  Use(brep_parts::TwoLumpsWithHoles());
  ASSERT_EQ(Transfer(), S_OK);
  std::vector<std::vector<int>> loopKinds;
  for (int body : Bodies())
    for (const auto& face : Topology(body).faces) {
      std::vector<int> kinds;
      for (const auto& loop : face.loops) kinds.push_back(loop.code);
      if (kinds.size() > 1) loopKinds.push_back(kinds);
    }
  EXPECT_EQ(loopKinds, (std::vector<std::vector<int>>{{2, 1, 1}, {2, 1, 1}})) << "top and bottom of the bored lump";
}

TEST_F(BrepTest, SheetBodiesOfQuilts) {
  Use(sim::BuildQuiltPart(u"QUILTS"), u"QUILTS");
  ASSERT_EQ(Transfer(4), S_OK);
  const std::vector<int> bodies = Bodies();
  ASSERT_EQ(KindsOf(*this, bodies), (std::vector<int>{16, 16}));
  EXPECT_EQ(Topology(bodies[0]).faces.size(), 2u);
  EXPECT_EQ(Topology(bodies[1]).faces.size(), 1u);
  EXPECT_EQ(collector->GetBodyList1()->size(), 2u);
  for (int body : bodies) EXPECT_EQ(Key(body).rfind("QUILTS", 0), 0u) << Key(body);
}

TEST_F(BrepTest, TheTwoDimensionalTransferSendsOnlyQuiltsInThePlane) {
  struct Case {
    double z;
    std::size_t bodies;
  };
  // The sheet is 100 x 100: the part's diagonal allows 1.4e-3 off the plane.
  for (const Case& c : {Case{0.5, 0u}, Case{0.0005, 1u}, Case{0.0, 1u}}) {
    SCOPED_TRACE(c.z);
    TearDown();
    SetUp();
    simhost::SettingsValues flat;
    flat.analysis2D = 1;
    Initialize(flat);
    Use(brep_parts::FlatSheet(c.z));
    EXPECT_EQ(Transfer(4), S_OK);
    EXPECT_EQ(Bodies().size(), c.bodies);
    EXPECT_EQ(collector->GetResultFlag(), c.bodies == 0 ? 1 : 0);
  }
}

TEST_F(BrepTest, ABodyTheBuilderRefusesFailsTheTransfer) {
  host.Faults().FailOnce("HostGeometryBuilder::CreateEntity", 1, E_OUTOFMEMORY);
  Use(sim::BuildBlockPart(u"B"));
  EXPECT_EQ(Transfer(), E_OUTOFMEMORY);
  EXPECT_TRUE(host.Data().entities.empty());
  EXPECT_EQ(Events(), std::vector<std::string>{"progress 100"});

  // With the split, the second shell's body.
  TearDown();
  SetUp();
  SplitBodies();
  Use(sim::BuildTwoLumps(u"LUMPS"));
  host.Faults().OnCall("HostGeometryBuilder::EndBody", 1, [this] {
    host.Faults().FailOnce("HostGeometryBuilder::CreateEntity", host.Faults().Calls("HostGeometryBuilder::CreateEntity") + 1);
  });
  EXPECT_EQ(Transfer(), E_FAIL);
  EXPECT_EQ(Bodies().size(), 1u);
  EXPECT_TRUE(collector->hostFaces.empty()) << "the per-body state is reset";
}

TEST_F(BrepTest, ACancelInTheMiddleOfABodyEndsTheTransfer) {
  struct Case {
    const char* name;
    bool split;
    int kinds;
    std::function<sim::Model&()> build;
  };
  const Case cases[] = {
      {"one body", false, 8, [] () -> sim::Model& { return sim::BuildPlateWithHoles(u"P", 4); }},
      {"one body per shell", true, 8, [] () -> sim::Model& { return sim::BuildTwoLumps(u"L"); }},
      {"a sheet body", false, 4, [] () -> sim::Model& { return sim::BuildQuiltPart(u"Q"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.split) SplitBodies();
    Use(c.build());
    // The host cancels while the fifth entity is made: the walk ends with
    // the face it is in.
    int facesBefore = 0;
    host.Faults().OnCall("HostGeometryBuilder::CreateEntity", host.Faults().Calls("HostGeometryBuilder::CreateEntity") + 5, [&] {
      facesBefore = Faces();
      collector->RequestAbort();
    });
    EXPECT_EQ(Transfer(c.kinds), E_ABORT);
    EXPECT_EQ(Faces(), facesBefore);
    const int made = host.Faults().Calls("HostGeometryBuilder::CreateEntity");
    EXPECT_EQ(Events().back(), "progress 100");
    EXPECT_TRUE(collector->hostFaces.empty());
    EXPECT_TRUE(collector->IsAborted()) << "a cancel lasts for the rest of its transfer";
    EXPECT_EQ(Transfer(c.kinds), E_ABORT);
    EXPECT_EQ(host.Faults().Calls("HostGeometryBuilder::CreateEntity"), made);
  }
}

TEST_F(BrepTest, DataTheSessionCannotGive) {
  // The surface visit fails on bad inputs: the part's data can't be read.
  Use(sim::BuildBlockPart(u"B"));
  CreoFaults().FailOnce("ProSolidSurfaceVisit", PRO_TK_BAD_INPUTS, 2);
  EXPECT_EQ(Transfer(), E_UNEXPECTED);
  EXPECT_EQ(Events(), (std::vector<std::string>{"error " + HostText(u"PI_ERR_NO_DATA"), "progress 100"}));

  // Any other visit failure.
  TearDown();
  SetUp();
  Use(sim::BuildBlockPart(u"B"));
  CreoFaults().FailOnce("ProSolidSurfaceVisit", PRO_TK_GENERAL_ERROR, 2);
  EXPECT_EQ(Transfer(), E_FAIL);

  // A face whose surface data can't be read would be missing from its
  // solid: the walk ends there and the part fails.
  TearDown();
  SetUp();
  Use(sim::BuildBlockPart(u"B"));
  CreoFaults().FailFrom("ProSurfaceDataGet", PRO_TK_GENERAL_ERROR);
  EXPECT_EQ(Transfer(), E_FAIL);
  EXPECT_EQ(Made(2048), 0) << "no loop of an unmade face sends its edges";
  EXPECT_EQ(host.Faults().Calls("HostGeometryBuilder::Complete"), 0);
  EXPECT_EQ(Events().back(), "progress 100");
}

TEST_F(BrepTest, AQuiltStepThatFailsFailsThePart) {
  // The first quilt visit counts; the second sends: a sheet body would be
  // missing, and the part fails rather than pass without it.
  for (const ProError status : {PRO_TK_BAD_INPUTS, PRO_TK_GENERAL_ERROR}) {
    TearDown();
    SetUp();
    Use(sim::BuildBracket());
    CreoFaults().FailOnce("ProSolidQuiltVisit", status, 2);
    EXPECT_EQ(Transfer(12, 5), status == PRO_TK_BAD_INPUTS ? E_UNEXPECTED : E_FAIL);
    EXPECT_TRUE(host.Data().builders.back().completes.empty());
    EXPECT_EQ(Events().back(), "progress 100");
  }
}

TEST_F(BrepTest, ASelectionPassNumbersFacesAndEdgesAndMakesNone) {
  Use(sim::BuildBlockPart(u"B"));
  collector->SetLoopMode(1);
  ASSERT_EQ(Transfer(), S_OK);
  EXPECT_EQ(Made(8), 1);
  EXPECT_EQ(host.Data().entities.size(), 2u) << "the body and its context object only";
  EXPECT_EQ(collector->faceCounter, 7) << "one synthetic id per face";
  EXPECT_EQ(collector->edgeCounter, 13) << "one synthetic id per edge, however many loops hold it";
}

}  // namespace

namespace {

// A solid or a surface that can't be split as asked is sent whole, and the
// host and the CAD program's message area are told so.
TEST_F(BrepTest, WhatCannotBeSplitIsSentWholeWithAWarning) {
  struct Case {
    const char* name;
    std::function<sim::Model&()> build;
    const char* failing;  // the session call that fails once
    std::size_t bodies;
    std::size_t faces;    // of the first body
  };
  const Case cases[] = {
      // The shells can't be found: the two lumps are one body.
      {"two lumps", [] () -> sim::Model& { return sim::BuildTwoLumps(u"P"); }, "ProSldsurfaceShellsAndVoidsFind", 1,
       0},
      // The grooved top's facets can't be read: it stays one face.
      {"grooved top", [] () -> sim::Model& { return brep_parts::GroovedBlock(u"P"); }, "ProTessellationFacetsGet", 1,
       9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    SplitBodies();
    Use(c.build(), u"P");
    const std::size_t shown = sim::Session::Get().Messages().size();
    CreoFaults().FailOnce(c.failing, PRO_TK_GENERAL_ERROR);
    ASSERT_EQ(Transfer(), S_OK);
    ASSERT_EQ(Bodies().size(), c.bodies);
    if (c.faces) {
      EXPECT_EQ(Topology(Bodies()[0]).faces.size(), c.faces);
    }
    EXPECT_EQ(collector->decomposeFailed, 1);
    const std::vector<std::string> events = Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "warning P: " + HostText(u"PE_DECOMPOSE_FAIL")), 1);
    ASSERT_EQ(sim::Session::Get().Messages().size(), shown + 1);
    EXPECT_EQ(sim::Session::Get().Messages().back().key, "KVVER18_2 Decompose_Disjoint_Fail part %0w");
    EXPECT_EQ(platform::ToUtf8(sim::Session::Get().Messages().back().argument), "P");
  }
}

}  // namespace

namespace {

// The bracket's skin quilt and its trace curve as inactive items or as
// excluded ids. Excluded, neither is sent; inactive, the quilt is not sent
// and the curve is not counted but still sent.
TEST_F(BrepTest, InactiveAndExcludedQuiltsAndCurves) {
  struct Case {
    const char* how;
    std::size_t sheetsLeftOut;
    std::size_t curvesLeftOut;
    double curvesUncounted;
  };
  const Case cases[] = {{"none", 0, 0, 0}, {"inactive", 1, 0, 1}, {"excluded", 1, 1, 1}};
  std::size_t sheets = 0, curves = 0;
  double counted = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    TearDown();
    SetUp();
    sim::Model& bracket = sim::BuildBracket();
    Use(bracket);
    const auto items = [&](std::u16string_view feature, int type) {
      return bracket.Geometry().ItemsOfFeature(bracket.FindFeature(feature)->id, type);
    };
    std::vector<int> out = items(u"SKIN", PRO_ITEM_QUILT);
    const std::vector<int> trace = items(u"EDGE_TRACE", PRO_ITEM_CURVE);
    out.insert(out.end(), trace.begin(), trace.end());
    ASSERT_EQ(out.size(), 2u) << "the skin quilt and the trace curve";
    for (const int id : out) {
      if (std::string(c.how) == "inactive") bracket.SetInactive(id, true);
      if (std::string(c.how) == "excluded") collector->excludedIds.insert(id);
    }
    ASSERT_EQ(Transfer(4 + 2, 8), S_OK);
    const std::vector<int> kinds = KindsOf(*this, Bodies());
    const auto count = [&](int kind) { return static_cast<std::size_t>(std::count(kinds.begin(), kinds.end(), kind)); };
    if (std::string(c.how) == "none") {
      sheets = count(16);
      curves = count(17);
      counted = collector->curveCount;
      EXPECT_GE(sheets, 1u);
      EXPECT_GE(curves, 2u);
      EXPECT_EQ(counted, static_cast<double>(curves));
    }
    EXPECT_EQ(count(16), sheets - c.sheetsLeftOut);
    EXPECT_EQ(count(17), curves - c.curvesLeftOut);
    EXPECT_EQ(collector->curveCount, counted - c.curvesUncounted);
  }
}

}  // namespace
