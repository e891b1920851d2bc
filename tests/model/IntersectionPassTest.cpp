// The components that assembly cuts go through are recorded with their
// paths from the root, at the root and in every sub-assembly; a cut or an
// intersection that can't be read costs only itself.
#include "AssemblyFixture.h"
#include "model/ComponentFilters.h"
#include "model/ComponentPasses.h"

namespace {

class IntersectionPassTest : public AssemblyTest {
 protected:
  void SetUp() override {
    AssemblyTest::SetUp();
    ASSERT_EQ(Initialize(Settings(0)), S_OK);
    BoxPart(u"bolt");
    sim::Model& sub = sim::ModelBuilder::Assembly(u"sub")
                          .Component(u"bolt", PRO_MDL_PART, {}, u"B1")
                          .Component(u"bolt", PRO_MDL_PART, {}, u"B2")
                          .AssemblyCut(u"SUBCUT", {})
                          .Build();
    top_ = &sim::ModelBuilder::Assembly(u"top")
                .Component(u"sub", PRO_MDL_ASSEMBLY)
                .AssemblyCut(u"CUT1", {})
                .AssemblyCut(u"CUT2", {}, PRO_FEAT_ASSEMBLY_CUT_COPY)
                .Build();
    subId_ = top_->FindFeature(u"sub")->id;
    b1_ = sub.FindFeature(u"B1")->id;
    b2_ = sub.FindFeature(u"B2")->id;
    top_->FindFeature(u"CUT1")->intersections = {{{subId_, b1_}, 1}};
    top_->FindFeature(u"CUT2")->intersections = {{{subId_, b2_}, 2}};
    // Paths of a cut start at the assembly that owns it.
    sub.FindFeature(u"SUBCUT")->intersections = {{{b1_}, 3}, {{b2_}, 4}};
    PlugInRecordAccess::SetRootModel(*plugIn, top_->Handle());
    record_.plugIn = plugIn.Get();
  }
  void TearDown() override {
    plugIn->ClearComponentRecords();
    ClearNameQueues();
    AssemblyTest::TearDown();
  }
  // Each recorded path as the ids from the root and its flag; every path
  // must start at the root.
  std::vector<std::pair<std::vector<int>, int>> RecordedPaths() const {
    std::vector<std::pair<std::vector<int>, int>> recorded;
    for (const ComponentRecord& r : *plugIn->GetComponentRecords()) {
      EXPECT_EQ(r.path.owner, top_->Handle());
      recorded.emplace_back(std::vector<int>(r.path.compIdTable, r.path.compIdTable + r.path.tableNum), r.flag);
    }
    return recorded;
  }
  ProError VisitRoot() {
    return ProSolidFeatVisit(top_->Handle(), IntersectionComponentVisitAction, IntersectionComponentVisitFilter,
                             &record_);
  }
  ProError VisitSub() {
    record_.componentId = subId_;
    return VisitComponentIntersections(session().FindModel(u"sub", PRO_MDL_ASSEMBLY)->Handle(), record_);
  }

  sim::Model* top_ = nullptr;
  int subId_ = 0, b1_ = 0, b2_ = 0;
  ComponentWalkRecord record_;
};

using Recorded = std::vector<std::pair<std::vector<int>, int>>;

TEST_F(IntersectionPassTest, CutsAtEveryLevelRecordTheirComponentsFromTheRoot) {
  EXPECT_EQ(VisitRoot(), PRO_TK_NO_ERROR);
  EXPECT_EQ(VisitSub(), PRO_TK_NO_ERROR);
  EXPECT_EQ(RecordedPaths(), (Recorded{{{subId_, b1_}, 1}, {{subId_, b2_}, 2}, {{subId_, b1_}, 3}, {{subId_, b2_}, 4}}));
}

// A placeholder sub-assembly's entry is taken by its intersection visit,
// which still records its cuts; any other entry stays where it is.
TEST_F(IntersectionPassTest, APlaceholderSubassemblysEntryIsTakenByItsVisit) {
  for (const bool transferParameters : {true, false}) {
    ASSERT_EQ(Initialize(Settings(0, transferParameters)), S_OK);
    plugIn->ClearComponentRecords();
    ClearNameQueues();
    ComponentQueue().Append(std::u16string(kPlaceholderEntry));
    ComponentQueue().Append(MakeComponentEntry(u"bolt", {subId_, b1_}));
    EXPECT_EQ(VisitSub(), transferParameters ? PRO_TK_E_FOUND : PRO_TK_NO_ERROR);
    EXPECT_EQ(ComponentQueue().Size(), transferParameters ? 1u : 2u);
    EXPECT_EQ(RecordedPaths(), (Recorded{{{subId_, b1_}, 3}, {{subId_, b2_}, 4}}));
  }
}

TEST_F(IntersectionPassTest, ACutOrAnIntersectionThatCantBeReadCostsOnlyItself) {
  // The first cut's intersections can't be collected or counted, or the
  // first intersection can't be read or placed: the second cut counts.
  for (const char* function :
       {"ProFeatureAsmintersectionsCollect", "ProArraySizeGet", "ProFeatintersectionDataGet", "ProAsmcomppathInit"}) {
    plugIn->ClearComponentRecords();
    creoFaults().FailOnce(function, PRO_TK_GENERAL_ERROR, 1);
    EXPECT_EQ(VisitRoot(), PRO_TK_NO_ERROR) << function;
    EXPECT_EQ(RecordedPaths(), (Recorded{{{subId_, b2_}, 2}})) << function;
    creoFaults().Disarm(function);
  }
  // A path from the root that would be deeper than any assembly.
  plugIn->ClearComponentRecords();
  top_->FindFeature(u"CUT1")->intersections = {{std::vector<int>(PRO_MAX_ASSEMBLY_LEVEL, subId_), 1}};
  record_.levelPath = {subId_};
  EXPECT_EQ(VisitRoot(), PRO_TK_NO_ERROR);
  EXPECT_EQ(RecordedPaths(), (Recorded{{{subId_, subId_, b2_}, 2}}));
}

// Through the whole road: with sharing on, a part the sub-assembly's own cut
// goes through is read on its own; the next instance is the first to share.
TEST_F(AssemblyTest, ACutInsideASubassemblyKeepsItsComponentFromBeingShared) {
  BoxPart(u"bolt");
  sim::Model& sub = sim::ModelBuilder::Assembly(u"sub")
                        .Component(u"bolt", PRO_MDL_PART, {}, u"B1")
                        .Component(u"bolt", PRO_MDL_PART, {}, u"B2")
                        .Component(u"bolt", PRO_MDL_PART, {}, u"B3")
                        .AssemblyCut(u"SUBCUT", {})
                        .Build();
  sub.FindFeature(u"SUBCUT")->intersections = {{{sub.FindFeature(u"B1")->id}, 1}};
  sim::Model& top = sim::ModelBuilder::Assembly(u"top").Component(u"sub", PRO_MDL_ASSEMBLY).Build();
  ASSERT_EQ(Transfer(top, Settings(0, false, true)), S_OK);
  const int s = top.FindFeature(u"sub")->id;
  const auto part = [&](const char16_t* feature) {
    return SavedPart(ComponentKey(MakeComponentEntry(u"bolt", {s, sub.FindFeature(feature)->id})));
  };
  ASSERT_TRUE(part(u"B1") && part(u"B2") && part(u"B3"));
  EXPECT_EQ(part(u"B1")->made, simhost::PartRecord::Made::AttachGeometry);
  EXPECT_FALSE(part(u"B1")->fingerprint);
  EXPECT_EQ(part(u"B2")->made, simhost::PartRecord::Made::AttachGeometry);
  EXPECT_EQ(part(u"B3")->sharedWith, part(u"B2")->id);
}

}  // namespace
