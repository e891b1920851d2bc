// Whole assembly transfers: one host part per component under the host
// object the settings decide, each with its own name and placement; shared
// instances, cut components, placeholders and the root's own bodies.
#include <cmath>

#include "AssemblyFixture.h"
#include "model/SubassemblyPartMap.h"
#include "sim/creo/GeomModel.h"
#include "sim/creo/FeatureDatum.h"
#include "sim/creo/FeatureQuilt.h"
#include "sim/creo/FeatureSolid.h"

namespace {

using Made = simhost::PartRecord::Made;

// Every component in its place: parameters not transferred give the
// sub-assembly a container named by its entry; transferred, every part
// lands in the assembly's host part. In every geometry mode each part's
// transform is its own component's placement in the root.
TEST_F(AssemblyTest, EachComponentGetsItsHostPartWithItsOwnNameAndPlacement) {
  for (const int mode : {0, 1, 2, 3}) {
    for (const bool transferParameters : {false, true}) {
      SCOPED_TRACE("geometry mode " + std::to_string(mode) + (transferParameters ? ", parameters" : ""));
      sim::Session::Reset();
      sim::Model& top = StandardTree();
      ASSERT_EQ(Transfer(top, Settings(mode, transferParameters)), S_OK);
      const simhost::PartRecord* assembly = SavedPart(u"top.asm");
      ASSERT_NE(assembly, nullptr);
      EXPECT_EQ(assembly->made, Made::CreatePart);
      const simhost::PartRecord* container = SavedPart(MakeComponentEntry(u"sub", {sub_}));
      EXPECT_EQ(container != nullptr, !transferParameters);
      const int subParent = transferParameters ? assembly->id : container ? container->id : -1;

      const struct {
        std::u16string key;
        std::vector<int> ids;
        int parent;
      } expected[] = {{Key(u"p1", {p1_}), {p1_}, assembly->id},
                      {Key(u"p2", {sub_, p2_}), {sub_, p2_}, subParent},
                      {Key(u"p3", {p3_}), {p3_}, assembly->id}};
      for (const auto& component : expected) {
        const simhost::PartRecord* part = SavedPart(component.key);
        ASSERT_NE(part, nullptr) << platform::ToUtf8(component.key);
        EXPECT_EQ(part->made, Made::AttachGeometry);
        EXPECT_EQ(part->parent, component.parent);
        EXPECT_TRUE(SameTransform(Elements(*part), ExpectedTransform(top, component.ids)))
            << platform::ToUtf8(component.key);
        EXPECT_EQ(part->documentName, u"top.asm");
      }
    }
  }
  EXPECT_TRUE(ComponentQueue().IsEmpty());
  EXPECT_TRUE(UpdateQueue().IsEmpty());
  EXPECT_TRUE(SubassemblyParts().empty());
}

// A sub-assembly whose components all end up elsewhere leaves no empty
// container behind; one that holds parts keeps its container, and its model
// enters the sub-assembly map once however often it is used.
TEST_F(AssemblyTest, OnlyAContainerThatHoldsSomethingStays) {
  BoxPart(u"bolt");
  sim::ModelBuilder::Assembly(u"empty").Component(u"ghost", PRO_MDL_PART).Build();
  sim::ModelBuilder::Assembly(u"pair").Component(u"bolt", PRO_MDL_PART).Component(u"bolt", PRO_MDL_PART).Build();
  sim::Model& top = sim::ModelBuilder::Assembly(u"top")
                        .Component(u"empty", PRO_MDL_ASSEMBLY)
                        .Component(u"pair", PRO_MDL_ASSEMBLY, {}, u"PAIR_1")
                        .Component(u"pair", PRO_MDL_ASSEMBLY, {}, u"PAIR_2")
                        .Build();
  std::size_t mapped = 0;
  // The last part made: both containers of the pair are settled but one.
  hostFaults().OnCall("HostModel::AttachGeometry", 4, [&] { mapped = SubassemblyParts().size(); });
  ASSERT_EQ(Transfer(top, Settings(0)), S_OK);
  int containers = 0, removed = 0;
  for (const simhost::PartRecord& part : host.Data().parts) {
    if (part.made != Made::CreateChildPart) continue;
    ++containers;
    removed += part.removed;
  }
  EXPECT_EQ(containers, 3);
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(mapped, 1u) << "the pair's model, once";
  EXPECT_TRUE(SubassemblyParts().empty()) << "emptied at the end of the transfer";
}

// A part with a solid and a quilt, so that its host part carries body names.
sim::Model& BodyAndQuiltPart(std::u16string name) {
  return sim::ModelBuilder::Part(std::move(name))
      .Feature(u"BLOCK", sim::kFeatureProtrusion, sim::FeatureBox({{0, 0, 0}, 10, 6, 4, false}))
      .Feature(u"SKIN", sim::kFeatureSurface,
               sim::FeatureSheet({.profile = {{0, 10, 0}, {5, 10, 0}, {5, 15, 0}}, .depth = 2}))
      .Build();
}

simhost::SettingsValues WithSurfaces(simhost::SettingsValues settings) {
  settings.transferSurfaceBodies = 1;
  // Solids and sheets both.
  settings.mixedBodyChoice = 5;
  return settings;
}

// With the setting on, a further instance of a part shares the first
// instance's geometry and copies its body names, but has its own placement,
// name, mass properties and fingerprint; with it off, both are read.
TEST_F(AssemblyTest, AFurtherInstanceSharesTheFirstInstancesGeometryWhenAsked) {
  for (const bool share : {true, false}) {
    SCOPED_TRACE(share ? "shared" : "not shared");
    sim::Session::Reset();
    BodyAndQuiltPart(u"bolt");
    sim::Model& top = sim::ModelBuilder::Assembly(u"top")
                          .Component(u"bolt", PRO_MDL_PART, {}, u"B1")
                          .Component(u"bolt", PRO_MDL_PART, sim::Placement::Translation(50, 0, 0), u"B2")
                          .Build();
    const int b1 = top.FindFeature(u"B1")->id, b2 = top.FindFeature(u"B2")->id;
    ASSERT_EQ(Transfer(top, WithSurfaces(Settings(0, false, share))), S_OK);
    const simhost::PartRecord* first = SavedPart(Key(u"bolt", {b1}));
    const simhost::PartRecord* second = SavedPart(Key(u"bolt", {b2}));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->made, Made::AttachGeometry);
    EXPECT_TRUE(first->builder);
    EXPECT_EQ(second->made, share ? Made::AttachSharedGeometry : Made::AttachGeometry);
    EXPECT_EQ(second->sharedWith, share ? std::optional<int>(first->id) : std::nullopt);
    EXPECT_EQ(second->builder.has_value(), !share) << "a shared instance is not read again";
    EXPECT_TRUE(SameTransform(Elements(*second), ExpectedTransform(top, {b2})));
    EXPECT_NEAR(second->volume.value_or(0), 240, 1e-6);
    ASSERT_TRUE(second->centreOfGravity);
    EXPECT_NEAR((*second->centreOfGravity)[0], 55, 1e-6);
    EXPECT_TRUE(second->fingerprint);
    // The first instance's body name, B1's entry and its quilt's id.
    int copied = 0;
    for (const simhost::ItemRecord* item : host.NamedSelections(*second)) copied += item->copiedFrom.has_value();
    EXPECT_EQ(copied, share ? 1 : 0);
  }
}

// A component an assembly cut goes through, and a variant-feature model, are
// read on their own: never shared, never entered for sharing, never
// fingerprinted.
TEST_F(AssemblyTest, CutComponentsAndVariantModelsAreReadOnTheirOwn) {
  BoxPart(u"bolt");
  sim::ModelBuilder::Part(u"variant").Feature(u"BLOCK", sim::kFeatureProtrusion, sim::FeatureBox({{0, 0, 0}, 1, 1, 1}))
      .Variant().Build();
  sim::Model& top = sim::ModelBuilder::Assembly(u"top")
                        .Component(u"bolt", PRO_MDL_PART, {}, u"B1")
                        .Component(u"bolt", PRO_MDL_PART, {}, u"B2")
                        .Component(u"bolt", PRO_MDL_PART, {}, u"B3")
                        .Component(u"variant", PRO_MDL_PART, {}, u"V1")
                        .Component(u"variant", PRO_MDL_PART, {}, u"V2")
                        .AssemblyCut(u"CUT", {})
                        .Build();
  const int b1 = top.FindFeature(u"B1")->id, b2 = top.FindFeature(u"B2")->id, b3 = top.FindFeature(u"B3")->id;
  top.FindFeature(u"CUT")->intersections = {{{b1}, 1}};
  ASSERT_EQ(Transfer(top, Settings(0, false, true)), S_OK);
  const simhost::PartRecord* cut = SavedPart(Key(u"bolt", {b1}));
  const simhost::PartRecord* firstShared = SavedPart(Key(u"bolt", {b2}));
  const simhost::PartRecord* sharing = SavedPart(Key(u"bolt", {b3}));
  ASSERT_TRUE(cut && firstShared && sharing);
  EXPECT_EQ(cut->made, Made::AttachGeometry);
  EXPECT_FALSE(cut->fingerprint);
  EXPECT_EQ(firstShared->made, Made::AttachGeometry) << "the cut instance is no first instance";
  EXPECT_TRUE(firstShared->fingerprint);
  EXPECT_EQ(sharing->sharedWith, firstShared->id);
  for (const char16_t* name : {u"V1", u"V2"}) {
    const simhost::PartRecord* variant = SavedPart(Key(u"variant", {top.FindFeature(name)->id}));
    ASSERT_NE(variant, nullptr);
    EXPECT_EQ(variant->made, Made::AttachGeometry);
    EXPECT_FALSE(variant->fingerprint);
  }
}

// A part without geometry of its own gets a host part only in geometry mode
// 3, named by the placeholder's key; in the modes that read bodies it sends
// none and gets none.
TEST_F(AssemblyTest, APlaceholderGetsAHostPartOnlyInTheModeWithoutGeometry) {
  for (const int mode : {0, 3}) {
    sim::Session::Reset();
    BoxPart(u"bolt");
    sim::ModelBuilder::Part(u"empty").Build();
    sim::Model& top =
        sim::ModelBuilder::Assembly(u"top").Component(u"empty", PRO_MDL_PART).Component(u"bolt", PRO_MDL_PART).Build();
    ASSERT_EQ(Transfer(top, Settings(mode)), S_OK);
    const std::vector<std::u16string> expected =
        mode == 3 ? std::vector<std::u16string>{u"@#$%=PEPIPlaceholder", Key(u"bolt", {top.FindFeature(u"bolt")->id})}
                  : std::vector<std::u16string>{Key(u"bolt", {top.FindFeature(u"bolt")->id})};
    EXPECT_EQ(SavedGeometryNames(), expected) << "mode " << mode;
  }
}

// The root assembly's own quilt reaches the host in a part of its own under
// the assembly's host part, placed by the identity and named by the root.
TEST_F(AssemblyTest, TheRootsOwnBodiesLandInAPartOfTheirOwn) {
  BoxPart(u"bolt");
  sim::Model& top = sim::ModelBuilder::Assembly(u"top")
                        .Feature(u"SKIN", sim::kFeatureSurface,
                                 sim::FeatureSheet({.profile = {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}}, .depth = 2}))
                        .Component(u"bolt", PRO_MDL_PART, sim::Placement::Translation(0, 0, 9))
                        .Build();
  ASSERT_EQ(Transfer(top, WithSurfaces(Settings(0))), S_OK);
  const simhost::PartRecord* own = SavedPart(u"top");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->parent, SavedPart(u"top.asm")->id);
  EXPECT_TRUE(SameTransform(Elements(*own), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
  ASSERT_EQ(host.Bodies(*own).size(), 1u);
  const int quilt = top.Geometry().ItemsOfFeature(top.FindFeature(u"SKIN")->id, PRO_ITEM_QUILT).at(0);
  const auto names = host.NamedSelections(*own);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0]->value->text, u"top[" + platform::ToUtf16(std::to_string(quilt)) + u"]");
  ASSERT_NE(SavedPart(Key(u"bolt", {top.FindFeature(u"bolt")->id})), nullptr);
}

// An assembly whose only component is missing counts no part at all; its own
// datum curve still reaches the host in a part of its own, and the progress
// it sends stays within 100.
TEST_F(AssemblyTest, AnAssemblyWithNoComponentToCountStillSendsItsOwnBodies) {
  sim::Model& top = sim::ModelBuilder::Assembly(u"top")
                        .Feature(u"TRACE", sim::kFeatureDatumCurve, sim::FeatureDatumLine({0, 0, 0}, {10, 0, 0}))
                        .Component(u"ghost", PRO_MDL_PART)
                        .Build();
  simhost::SettingsValues settings = Settings(0);
  settings.transferLineBodies = 1;
  ASSERT_EQ(Transfer(top, settings), S_OK);
  const simhost::PartRecord* own = SavedPart(u"top");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(host.Bodies(*own).size(), 1u);
  EXPECT_EQ(SavedGeometryNames(), std::vector<std::u16string>{u"top"});
  for (const simhost::EventRecord& event : host.Events()) {
    if (event.type == simhost::EventRecord::Type::Progress) {
      EXPECT_LE(event.total, 100u);
    }
  }
}

}  // namespace
