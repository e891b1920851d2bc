// The count pass: one entry per component, in the order every later pass
// takes them, whatever the tree holds and whatever the session fails to
// answer.
#include <functional>

#include "AssemblyFixture.h"
#include "sim/creo/GeomModel.h"
#include "sim/creo/FeatureDatum.h"
#include "sim/creo/FeatureQuilt.h"

namespace {

using Entries = std::vector<std::u16string>;

std::u16string Entry(std::u16string name, std::vector<int> ids) { return MakeComponentEntry(name, ids); }

const std::u16string kPlaceholder(kPlaceholderEntry);

sim::GeomStep Sheet() { return sim::FeatureSheet({.profile = {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}}, .depth = 2}); }

TEST_F(AssemblyTest, EntriesFollowTheTreeAndTheTransferParametersSetting) {
  sim::Model& top = StandardTree();
  EXPECT_EQ(CountedEntries(top, Settings(0, false)),
            (Entries{Entry(u"p1", {p1_}), Entry(u"sub", {sub_}), Entry(u"p2", {sub_, p2_}), Entry(u"p3", {p3_})}));
  // Parameters transferred: a sub-assembly without an active quilt of its
  // own is a placeholder; its components keep their entries.
  EXPECT_EQ(CountedEntries(top, Settings(0, true)),
            (Entries{Entry(u"p1", {p1_}), kPlaceholder, Entry(u"p2", {sub_, p2_}), Entry(u"p3", {p3_})}));
}

TEST_F(AssemblyTest, ASubassemblyWithAnActiveQuiltKeepsItsEntryWithParametersTransferred) {
  BoxPart(u"p2");
  sim::Model& sub = sim::ModelBuilder::Assembly(u"sub").Feature(u"SKIN", sim::kFeatureSurface, Sheet())
                        .Component(u"p2", PRO_MDL_PART).Build();
  sim::Model& top = sim::ModelBuilder::Assembly(u"top").Component(u"sub", PRO_MDL_ASSEMBLY).Build();
  const int subId = top.FindFeature(u"sub")->id;
  const int p2 = sub.FindFeature(u"p2")->id;
  EXPECT_EQ(CountedEntries(top, Settings(0, true)), (Entries{Entry(u"sub", {subId}), Entry(u"p2", {subId, p2})}));
}

// A part without a solid volume is a placeholder unless it holds a datum
// curve or an active quilt; ordinary features without curves count as none.
TEST_F(AssemblyTest, APartWithoutVolumeIsAPlaceholderUnlessItHoldsACurveOrAnActiveQuilt) {
  struct Case {
    const char* content;
    std::function<sim::Model&()> make;
    bool placeholder;
  } cases[] = {
      {"nothing", [] () -> sim::Model& { return sim::ModelBuilder::Part(u"part").Build(); }, true},
      {"datum features without curves",
       [] () -> sim::Model& {
         return sim::ModelBuilder::Part(u"part").Feature(u"DTM1", sim::kFeatureDatumPlane)
             .Feature(u"CS0", sim::kFeatureCsys).Build();
       },
       true},
      {"a datum curve",
       [] () -> sim::Model& {
         return sim::ModelBuilder::Part(u"part").Feature(u"DTM1", sim::kFeatureDatumPlane)
             .Feature(u"C1", sim::kFeatureDatumCurve, sim::FeatureDatumLine({0, 0, 0}, {1, 0, 0})).Build();
       },
       false},
      {"an active quilt",
       [] () -> sim::Model& { return sim::ModelBuilder::Part(u"part").Feature(u"S", sim::kFeatureSurface, Sheet()).Build(); },
       false},
      {"an inactive quilt only",
       [] () -> sim::Model& {
         sim::Model& part = sim::ModelBuilder::Part(u"part").Feature(u"S", sim::kFeatureSurface, Sheet()).Build();
         for (int quilt : part.Geometry().ItemsOfFeature(part.FindFeature(u"S")->id, PRO_ITEM_QUILT))
           part.SetInactive(quilt, true);
         return part;
       },
       true},
  };
  for (const Case& c : cases) {
    sim::Session::Reset();
    c.make();
    sim::Model& top = sim::ModelBuilder::Assembly(u"top").Component(u"part", PRO_MDL_PART).Build();
    const Entries expected{c.placeholder ? kPlaceholder : Entry(u"part", {top.FindFeature(u"part")->id})};
    EXPECT_EQ(CountedEntries(top, Settings(0)), expected) << c.content;
  }
}

TEST_F(AssemblyTest, HiddenSuppressedAndMissingComponentsGetNoEntryAndTheOthersKeepTheirOrder) {
  BoxPart(u"bolt");
  sim::Model& top = sim::ModelBuilder::Assembly(u"top")
                        .Component(u"bolt", PRO_MDL_PART, {}, u"B1")
                        .Component(u"bolt", PRO_MDL_PART, {}, u"HIDDEN").Hidden()
                        .Component(u"ghost", PRO_MDL_PART)
                        .Component(u"bolt", PRO_MDL_PART, {}, u"SUPPRESSED").Status(sim::kFeatureSuppressed)
                        .Component(u"bolt", PRO_MDL_PART, {}, u"B2")
                        .Build();
  ClearEvents();
  EXPECT_EQ(CountedEntries(top, Settings(0)),
            (Entries{Entry(u"bolt", {top.FindFeature(u"B1")->id}), Entry(u"bolt", {top.FindFeature(u"B2")->id})}));
  EXPECT_EQ(Events(simhost::EventRecord::Type::Warning),
            std::vector<std::string>{"warning ghost: " + platform::ToUtf8(Text(u"PI_WARN_SKIP_PART"))});
}

// When the session fails to answer what the entry is made from, the
// component still gets its entry: every later pass takes one for it.
TEST_F(AssemblyTest, ACallThatFailsStillLeavesOneEntryPerComponent) {
  for (const char* function : {"ProSldsurfaceVolumesFind", "ProMdlTypeGet", "ProMdlMdlnameGet", "ProMdlDataGet"}) {
    sim::Session::Reset();
    sim::Model& top = StandardTree();
    creoFaults().FailFrom(function, PRO_TK_GENERAL_ERROR, 1);
    EXPECT_EQ(CountedEntries(top, Settings(0)),
              (Entries{Entry(u"p1", {p1_}), Entry(u"sub", {sub_}), Entry(u"p2", {sub_, p2_}), Entry(u"p3", {p3_})}))
        << function;
    creoFaults().Disarm(function);
  }
}

// A chain of sub-assemblies deeper than a component path can be: the count
// stops at the deepest level, with no entry beyond it.
TEST_F(AssemblyTest, TheCountStopsAtTheDeepestLevelAPathCanHold) {
  sim::Model& top = Chain(26);
  const Entries entries = CountedEntries(top, Settings(0));
  ASSERT_EQ(entries.size(), 25u);
  EXPECT_EQ(entries.back().substr(0, 8), u"level26[");
}

}  // namespace
