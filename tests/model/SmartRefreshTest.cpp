// Smart refreshes of assemblies: a component's part is read again only when
// it changed, moved, is cut by the assembly, or its model changed or moved
// in another place; everything else is passed as unchanged.
#include <algorithm>

#include "AssemblyRefreshFixture.h"
#include "model/PartFingerprint.h"

namespace {

using Made = simhost::PartRecord::Made;

std::vector<std::u16string> Sorted(std::vector<std::u16string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Nothing changed: no part is read again, each component's host part is made
// without a builder in its own place, and the host hears it once; with
// smart update off every part is read again. In both byte orders of the
// host's streams, with parameters transferred or not.
TEST_F(AssemblyRefreshTest, AnUnchangedAssemblySendsNoGeometryAgain) {
  for (const bool transferParameters : {false, true}) {
    for (const auto order : {simhost::ByteOrder::Little, simhost::ByteOrder::Big}) {
      for (const bool smart : {true, false}) {
        SCOPED_TRACE(std::string(transferParameters ? "parameters" : "no parameters") +
                     (order == simhost::ByteOrder::Big ? ", big-endian" : "") + (smart ? "" : ", smart update off"));
        sim::Session::Reset();
        sim::Model& top = StandardTree();
        ASSERT_EQ(Transfer(top, RefreshSettings(transferParameters, smart)), S_OK);
        const std::vector<std::u16string> keys = {Key(u"p1", {p1_}), Key(u"p2", {sub_, p2_}), Key(u"p3", {p3_})};
        ASSERT_EQ(Sorted(ReadParts()), Sorted(keys));

        ASSERT_EQ(Refresh(StoredInput({}, order).Get()), S_OK);
        EXPECT_EQ(Sorted(smart ? ReusedParts() : ReadParts()), Sorted(keys));
        EXPECT_TRUE((smart ? ReadParts() : ReusedParts()).empty());
        EXPECT_EQ(SmartWarnings(), smart ? 1 : 0);
        EXPECT_TRUE(SameTransform(Elements(*SavedPart(keys[1])), ExpectedTransform(top, {sub_, p2_})));
      }
    }
  }
  EXPECT_TRUE(ComponentQueue().IsEmpty());
  EXPECT_TRUE(UpdateQueue().IsEmpty());
}

// The host may write each part's stored references behind a byte-order mark
// of their own: the stored transform after them is still read where it is,
// so unchanged components are passed as unchanged.
TEST_F(AssemblyRefreshTest, ReferencesWithAMarkOfTheirOwnKeepTheTransformAfterThem) {
  for (const auto order : {simhost::ByteOrder::Little, simhost::ByteOrder::Big}) {
    SCOPED_TRACE(order == simhost::ByteOrder::Big ? "big-endian" : "little-endian");
    sim::Session::Reset();
    sim::Model& top = StandardTree();
    ASSERT_EQ(Transfer(top, Smart()), S_OK);
    const std::vector<std::u16string> keys = {Key(u"p1", {p1_}), Key(u"p2", {sub_, p2_}), Key(u"p3", {p3_})};
    ComPtr<IStorage> input = StoredInput(
        [](simhost::HostInput& stored) {
          for (auto& [name, part] : stored.parts) {
            EXPECT_FALSE(part.references.empty());
            part.referenceMark = true;
          }
        },
        order);
    ASSERT_EQ(Refresh(input.Get()), S_OK);
    EXPECT_EQ(Sorted(ReusedParts()), Sorted(keys));
    EXPECT_TRUE(ReadParts().empty());
  }
}

// One component moved: only its part is read again. A model used twice and
// moved in one place is read again in both; a moved instance is found also
// behind a component missing from the session and inside a sub-assembly
// (placeholder or container).
TEST_F(AssemblyRefreshTest, AMovedComponentAloneIsReadAgainAndItsModelEverywhere) {
  StandardTree();
  sim::Model& top = *session().FindModel(u"top", PRO_MDL_ASSEMBLY);
  ASSERT_EQ(Transfer(top, Smart()), S_OK);
  top.FindFeature(u"p3")->placement = sim::Placement::Translation(0, 30, 0);
  ASSERT_EQ(Refresh(StoredInput().Get()), S_OK);
  EXPECT_EQ(ReadParts(), std::vector<std::u16string>{Key(u"p3", {p3_})});
  EXPECT_EQ(ReusedParts().size(), 2u);
  EXPECT_TRUE(SameTransform(Elements(*SavedPart(Key(u"p3", {p3_}))), ExpectedTransform(top, {p3_})));

  for (const bool transferParameters : {false, true}) {
    SCOPED_TRACE(transferParameters ? "parameters" : "no parameters");
    sim::Session::Reset();
    BoxPart(u"bolt");
    BoxPart(u"nut", 2, 2, 2);
    sim::ModelBuilder::Assembly(u"sub").Component(u"bolt", PRO_MDL_PART, {}, u"INNER").Build();
    sim::Model& tree = sim::ModelBuilder::Assembly(u"tree")
                           .Component(u"bolt", PRO_MDL_PART, {}, u"OUTER")
                           .Component(u"ghost", PRO_MDL_PART)
                           .Component(u"sub", PRO_MDL_ASSEMBLY)
                           .Component(u"nut", PRO_MDL_PART)
                           .Build();
    ASSERT_EQ(Transfer(tree, Smart(transferParameters)), S_OK);
    sim::Model& sub = *session().FindModel(u"sub", PRO_MDL_ASSEMBLY);
    sub.FindFeature(u"INNER")->placement = sim::Placement::Translation(0, 0, 7);
    ASSERT_EQ(Refresh(StoredInput().Get()), S_OK);
    const int subId = tree.FindFeature(u"sub")->id, inner = sub.FindFeature(u"INNER")->id;
    const int outer = tree.FindFeature(u"OUTER")->id;
    EXPECT_EQ(Sorted(ReadParts()), Sorted({Key(u"bolt", {subId, inner}), Key(u"bolt", {outer})}));
    EXPECT_EQ(ReusedParts(), std::vector<std::u16string>{Key(u"nut", {tree.FindFeature(u"nut")->id})});
  }
}

// A component whose transform cannot be read when the passes compare it
// counts as moved: its model is read again everywhere.
TEST_F(AssemblyRefreshTest, AComponentWhoseTransformCannotBeReadCountsAsMoved) {
  BoxPart(u"bolt");
  sim::Model& top = sim::ModelBuilder::Assembly(u"top")
                        .Component(u"bolt", PRO_MDL_PART, {}, u"B1")
                        .Component(u"bolt", PRO_MDL_PART, sim::Placement::Translation(20, 0, 0), u"B2")
                        .Build();
  ASSERT_EQ(Transfer(top, Smart()), S_OK);
  ComPtr<IStorage> input = StoredInput();
  // The record pass reads the first transform.
  creoFaults().FailOnce("ProAsmcomppathTrfGet", PRO_TK_GENERAL_ERROR);
  ASSERT_EQ(Refresh(input.Get()), S_OK);
  EXPECT_EQ(ReadParts().size(), 2u);
  EXPECT_TRUE(ReusedParts().empty());
}

// A dimension the host edited is written into its component's model, which
// is regenerated and read again; the other components are passed as
// unchanged. An edit made in the CAD program is read again the same way.
TEST_F(AssemblyRefreshTest, AnEditedComponentAloneIsReadAgain) {
  sim::Model& top = NestedTree();
  host.SetVolumeNeeded(true);
  ASSERT_EQ(Transfer(top, Smart(true)), S_OK);
  const double volume = SavedPart(KeyOf(u"p2"))->volume.value_or(0);
  ASSERT_GT(volume, 0);

  ComPtr<IStorage> input = StoredInput([&](simhost::HostInput& stored) {
    simhost::PartStream* p2 = StoredStreamOf(stored, KeyOf(u"p2"));
    ASSERT_NE(p2, nullptr);
    auto d0 = std::find_if(p2->values.begin(), p2->values.end(),
                           [](const simhost::ValueEntry& value) { return value.name == u"d0"; });
    ASSERT_NE(d0, p2->values.end()) << "the host holds the dimension";
    d0->value = 40;
  });
  ASSERT_EQ(Refresh(input.Get()), S_OK);
  EXPECT_EQ(session().FindModel(u"p2", PRO_MDL_PART)->FindDimension(u"d0")->value, 40);
  EXPECT_EQ(ReadParts(), std::vector<std::u16string>{KeyOf(u"p2")});
  EXPECT_EQ(Sorted(ReusedParts()), Sorted({KeyOf(u"p1"), KeyOf(u"p3"), KeyOf(u"p4")}));
  EXPECT_NEAR(SavedPart(KeyOf(u"p2"))->volume.value_or(0), 2 * volume, 1e-6) << "regenerated two levels down";

  // Edited in the CAD program between two transfers.
  sim::Model& p3 = *session().FindModel(u"p3", PRO_MDL_PART);
  p3.FindDimension(u"d0")->value = 5;
  p3.Touch();
  ASSERT_EQ(p3.Regenerate(), PRO_TK_NO_ERROR);
  ASSERT_EQ(Refresh(StoredInput().Get()), S_OK);
  EXPECT_EQ(ReadParts(), std::vector<std::u16string>{KeyOf(u"p3")});
}

// A component that an assembly cut intersects is read again on every
// refresh, the others are passed as unchanged.
TEST_F(AssemblyRefreshTest, ACutComponentIsAlwaysReadAgain) {
  BoxPart(u"bolt");
  BoxPart(u"nut", 2, 2, 2);
  sim::Model& top = sim::ModelBuilder::Assembly(u"top")
                        .Component(u"bolt", PRO_MDL_PART, {}, u"B1")
                        .Component(u"bolt", PRO_MDL_PART, sim::Placement::Translation(20, 0, 0), u"B2")
                        .Component(u"nut", PRO_MDL_PART)
                        .AssemblyCut(u"CUT", {})
                        .Build();
  const int b1 = top.FindFeature(u"B1")->id, b2 = top.FindFeature(u"B2")->id, nut = top.FindFeature(u"nut")->id;
  top.FindFeature(u"CUT")->intersections = {{{b1}, 1}};
  ASSERT_EQ(Transfer(top, Smart()), S_OK);
  for (int refresh = 0; refresh < 2; ++refresh) {
    SCOPED_TRACE("refresh " + std::to_string(refresh + 1));
    ASSERT_EQ(Refresh(StoredInput().Get()), S_OK);
    EXPECT_EQ(ReadParts(), std::vector<std::u16string>{Key(u"bolt", {b1})});
    EXPECT_EQ(Sorted(ReusedParts()), Sorted({Key(u"bolt", {b2}), Key(u"nut", {nut})}));
  }
}

// A fingerprint proves the part unchanged only when both the stored one and
// the new one were made whole: a missing stored fingerprint, one made only
// in part now, or both missing all read the part again.
TEST_F(AssemblyRefreshTest, AFingerprintThatIsMissingOrPartialMeansChanged) {
  const struct {
    const char* name;
    const char* failing;  // the call that fails while the fingerprints are made now
    bool storedPartial;   // the stored fingerprint is what the failing call leaves
    bool storedMissing;
  } cases[] = {
      {"no stored fingerprint", nullptr, false, true},
      {"neither fingerprint", "ProMdlVerstampGet", false, true},
      {"outline unreadable, stored the same partial text", "ProSolidOutlineGet", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Session::Reset();
    sim::Model& top = StandardTree();
    ASSERT_EQ(Transfer(top, Smart()), S_OK);
    ComPtr<IStorage> input = StoredInput([&](simhost::HostInput& stored) {
      for (auto& [name, part] : stored.parts) {
        if (c.storedMissing) part.fingerprint.reset();
        if (c.storedPartial && part.fingerprint) part.fingerprint = part.fingerprint->substr(0, part.fingerprint->find(u'('));
      }
    });
    if (c.failing) creoFaults().FailFrom(c.failing, PRO_TK_GENERAL_ERROR);
    ASSERT_EQ(Refresh(input.Get()), S_OK);
    creoFaults().Clear();
    EXPECT_EQ(ReadParts().size(), 3u);
    EXPECT_TRUE(ReusedParts().empty());
    EXPECT_EQ(SmartWarnings(), 0);
  }
}

// The passes reach as deep as a path can: a part at the deepest level is
// written back, compared where it stands and passed as unchanged; one level
// deeper the refresh is refused with nothing saved.
TEST_F(AssemblyRefreshTest, TheDeepestPartIsPassedAsUnchangedAndOneDeeperIsRefused) {
  sim::Model& deepest = Chain(25);
  ASSERT_EQ(Transfer(deepest, Smart()), S_OK);
  ASSERT_EQ(Refresh(StoredInput().Get()), S_OK);
  EXPECT_TRUE(ReadParts().empty());
  ASSERT_EQ(ReusedParts().size(), 1u);
  EXPECT_NE(ReusedParts()[0].find(u"leaf["), std::u16string::npos);

  ComPtr<IStorage> input = StoredInput();
  sim::Session::Reset();
  sim::Model& tooDeep = Chain(26);
  session().Show(tooDeep);
  const std::size_t saves = host.Data().saves.size();
  EXPECT_EQ(Refresh(input.Get()), E_FAIL);
  EXPECT_EQ(host.Data().saves.size(), saves);
  EXPECT_TRUE(ComponentQueue().IsEmpty());
  EXPECT_TRUE(UpdateQueue().IsEmpty());
}

}  // namespace
