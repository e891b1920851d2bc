// The assembly's length unit, against which every component's is checked,
// is the one of the assembly being transferred, never one an earlier
// transfer read.
#include "AssemblyFixture.h"
#include "sim/creo/FeatureSolid.h"

namespace {

using Type = simhost::EventRecord::Type;

// A block in the units given, and an assembly of the same units holding it.
sim::Model& AssemblyIn(const std::u16string& unit) {
  const sim::UnitSystem units = sim::UnitSystem::ForLengthUnit(unit);
  sim::ModelBuilder::Part(u"block_" + unit)
      .Units(units)
      .Feature(u"BLOCK", sim::kFeatureProtrusion, sim::FeatureBox({{0, 0, 0}, 10, 6, 4, false}))
      .Build();
  return sim::ModelBuilder::Assembly(u"top_" + unit).Units(units).Component(u"block_" + unit, PRO_MDL_PART).Build();
}

// An assembly whose unit system reads but whose length unit does not has no
// length unit to hold its components to: a component in millimetres after
// an assembly in inches is not warned about, and its volume is sent.
TEST_F(AssemblyTest, ALengthUnitThatCannotBeReadLeavesNoneOfTheLastTransfer) {
  ASSERT_EQ(Transfer(AssemblyIn(u"in"), Settings(0)), S_OK);
  EXPECT_TRUE(Events(Type::Warning).empty());

  sim::Model& top = AssemblyIn(u"mm");
  ClearEvents();
  // The assembly's own length unit is the first the transfer reads.
  const int reads = creoFaults().CallCount("ProUnitsystemUnitGet");
  creoFaults().FailOnce("ProUnitsystemUnitGet", PRO_TK_GENERAL_ERROR);
  ASSERT_EQ(Transfer(top, Settings(0)), S_OK);
  EXPECT_GT(creoFaults().CallCount("ProUnitsystemUnitGet"), reads + 1) << "the component's was read too";
  EXPECT_TRUE(Events(Type::Warning).empty());
  const simhost::PartRecord* block = SavedPart(Key(u"block_mm", {top.FindFeature(u"block_mm")->id}));
  ASSERT_NE(block, nullptr);
  EXPECT_NEAR(block->volume.value_or(0), 240, 1e-6);
  // The unit system itself was read: its name still gives the index.
  EXPECT_EQ(block->unitSystems, std::vector<int>{2});
}

}  // namespace
