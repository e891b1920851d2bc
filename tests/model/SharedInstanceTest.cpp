// Further instances of a part that share the first instance's geometry,
// with named selections asked for: each takes its own names from a
// selection pass over the part, and one whose pass fails gets no host part
// at all, never one left unplaced.
#include <algorithm>
#include <set>

#include "AssemblyFixture.h"
#include "sim/creo/FeatureQuilt.h"
#include "sim/creo/FeatureSolid.h"

namespace {

using Made = simhost::PartRecord::Made;
using Type = simhost::EventRecord::Type;

class SharedInstanceTest : public AssemblyTest {
 protected:
  // bolt: a block with its first surface named TOP and a quilt; top holds it
  // as B1, B2 (moved 50 in x) and B3 (moved 100).
  sim::Model& ThreeBolts() {
    sim::ModelBuilder::Part(u"bolt")
        .Feature(u"BLOCK", sim::kFeatureProtrusion, sim::FeatureBox({{0, 0, 0}, 10, 6, 4, false}))
        .Feature(u"SKIN", sim::kFeatureSurface,
                 sim::FeatureSheet({.profile = {{0, 10, 0}, {5, 10, 0}, {5, 15, 0}}, .depth = 2}))
        .ItemName(u"BLOCK", PRO_ITEM_SURFACE, 0, u"TOP")
        .Build();
    sim::Model& top = sim::ModelBuilder::Assembly(u"top")
                          .Component(u"bolt", PRO_MDL_PART, {}, u"B1")
                          .Component(u"bolt", PRO_MDL_PART, sim::Placement::Translation(50, 0, 0), u"B2")
                          .Component(u"bolt", PRO_MDL_PART, sim::Placement::Translation(100, 0, 0), u"B3")
                          .Build();
    for (const char16_t* name : {u"B1", u"B2", u"B3"}) ids_.push_back(top.FindFeature(name)->id);
    return top;
  }
  static simhost::SettingsValues SharedWithNames(int mode) {
    simhost::SettingsValues settings = Settings(mode, false, true);
    settings.transferSurfaceBodies = 1;
    settings.mixedBodyChoice = 5;
    settings.itemNameSelections = 1;
    return settings;
  }
  const simhost::PartRecord* Instance(int index) const { return SavedPart(Key(u"bolt", {ids_.at(index)})); }
  // The names of kind 0 the part received, each with the entity it names.
  std::multiset<std::pair<std::u16string, int>> Names(const simhost::PartRecord& part) const {
    std::multiset<std::pair<std::u16string, int>> names;
    for (const simhost::ItemRecord* item : host.NamedSelections(part))
      if (item->kind == 0) names.emplace(item->name, item->entityId.value_or(0));
    return names;
  }
  std::vector<int> ids_;
};

// Each further instance shares the first one's geometry and has its own
// placement and name; its body names are copies of the first one's, and
// its own names come from the selection pass: on the faces' running
// numbers in the facet modes as for the first instance, on the pass's
// numbers for the shared faces in mode 0.
TEST_F(SharedInstanceTest, EachInstanceTakesItsOwnNamesFromASelectionPass) {
  for (const int mode : {0, 1, 2}) {
    SCOPED_TRACE("geometry mode " + std::to_string(mode));
    sim::Session::Reset();
    ids_.clear();
    sim::Model& top = ThreeBolts();
    ASSERT_EQ(Transfer(top, SharedWithNames(mode)), S_OK);
    const simhost::PartRecord* first = Instance(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->made, Made::AttachGeometry);
    const std::vector<const simhost::ItemRecord*> firstItems = host.NamedSelections(*first);
    const auto bodyNames = std::count_if(firstItems.begin(), firstItems.end(),
                                         [](const simhost::ItemRecord* item) { return item->kind == 11; });
    EXPECT_EQ(bodyNames, mode == 0 ? 1 : 0) << "the quilt's body, in mode 0";
    for (int i = 1; i < 3; ++i) {
      SCOPED_TRACE("B" + std::to_string(i + 1));
      const simhost::PartRecord* further = Instance(i);
      ASSERT_NE(further, nullptr);
      EXPECT_EQ(further->made, Made::AttachSharedGeometry);
      EXPECT_EQ(further->sharedWith, first->id);
      EXPECT_TRUE(SameTransform(Elements(*further), ExpectedTransform(top, {ids_[i]})));
      std::multiset<int> copied;
      for (const simhost::ItemRecord* item : host.NamedSelections(*further)) {
        if (item->kind != 11) continue;
        ASSERT_TRUE(item->copiedFrom) << "a body name of its own, on a body the part does not hold";
        copied.insert(*item->copiedFrom);
      }
      EXPECT_EQ(copied.size(), static_cast<std::size_t>(bodyNames));
      const std::multiset<std::pair<std::u16string, int>> expected =
          mode == 0 ? std::multiset<std::pair<std::u16string, int>>{{u"TOP", static_cast<int>(0x80000001u)}}
                    : Names(*first);
      EXPECT_EQ(Names(*further), expected);
    }
  }
}

// A further instance whose selection pass fails is left out with a warning,
// before any host part is made for it: no part stays without its
// placement, name or units. The instance after it shares as before.
TEST_F(SharedInstanceTest, AnInstanceWhoseSelectionPassFailsGetsNoHostPart) {
  sim::Model& top = ThreeBolts();
  hostFaults().OnCall("HostPart::GetItems", hostFaults().Calls("HostPart::GetItems") + 1,
                      [&] { creoFaults().FailOnce("ProSolidSurfaceVisit", PRO_TK_GENERAL_ERROR); });
  ASSERT_EQ(Transfer(top, SharedWithNames(0)), S_OK);
  hostFaults().Clear();
  EXPECT_EQ(SavedGeometryNames(), (std::vector<std::u16string>{Key(u"bolt", {ids_[0]}), Key(u"bolt", {ids_[2]})}));
  EXPECT_EQ(Instance(2)->sharedWith, Instance(0)->id);
  for (const simhost::PartRecord* part : SavedParts()) {
    if (part->made != Made::AttachGeometry && part->made != Made::AttachSharedGeometry) continue;
    EXPECT_TRUE(part->transform) << part->id;
    EXPECT_FALSE(part->unitSystems.empty()) << part->id;
  }
  EXPECT_EQ(Events(Type::Warning), std::vector<std::string>{SkipWarning("bolt")});
}

}  // namespace
