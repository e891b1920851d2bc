// Dimensions drive the features' geometry steps; regeneration runs them with
// the current values, and can be scripted to answer as the CAD program may.
#include <cmath>
#include <vector>

#include "SessionFixture.h"
#include "sim/creo/GeomError.h"

namespace {

// A geometry step that notes the value of a dimension each time it runs.
sim::GeomStep Noting(std::vector<double>& seen, const char* symbol) {
  // The step holds seen by reference, so the vector must outlive every regeneration of the model;
  // a negative value throws GeomError, which the failing-regeneration test relies on.
  return [&seen, symbol](sim::GeomBuild&, const sim::GeomValueLookup& lookup) {
    const double value = lookup(symbol);
    if (value < 0) throw sim::GeomError("negative size");
    seen.push_back(value);
  };
}

class RegenerationTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    // Build runs the step once, so seen_ starts as {10}; d0 has type 9 and tolerances +0.1 and
    // -0.2, and d1 follows d0 / 2.
    part_ = &sim::ModelBuilder::Part(u"block")
                 .Feature(u"BASE", sim::kFeatureProtrusion, Noting(seen_, "d0"))
                 .Dimension(u"d0", 10, {.type = 9, .upper = 0.1, .lower = -0.2})
                 .Dimension(u"d1", 0, {.relation = [](const sim::ValueLookup& v) { return v("d0") / 2; }})
                 .Build();
  }
  // Dimension handle by id; in this part id 0 is d0 and id 1 is d1, in building order.
  ProDimension Dim(int id) { return ProDimension{PRO_ITEM_DIMENSION, id, part_->Handle()}; }

  std::vector<double> seen_;
  sim::Model* part_ = nullptr;
};

TEST_F(RegenerationTest, ANewValueReachesTheStepsAtTheNextRegeneration) {
  ASSERT_EQ(seen_, (std::vector<double>{10}));
  ProDimension d0 = Dim(0);
  ASSERT_EQ(ProDimensionValueSet(&d0, 14), PRO_TK_NO_ERROR);
  double value = 0;
  ASSERT_EQ(ProDimensionValueGet(&d0, &value), PRO_TK_NO_ERROR);
  EXPECT_EQ(value, 14);
  EXPECT_EQ(seen_.size(), 1u) << "nothing rebuilds before the regeneration";

  // Regeneration reruns the step with 14 and the relation gives d1 = 14 / 2 = 7; the flags passed
  // are recorded per call.
  EXPECT_EQ(ProSolidRegenerate(part_->Handle(), PRO_REGEN_NO_RESOLVE_MODE), PRO_TK_NO_ERROR);
  EXPECT_EQ(seen_, (std::vector<double>{10, 14}));
  ProDimension d1 = Dim(1);
  ASSERT_EQ(ProDimensionValueGet(&d1, &value), PRO_TK_NO_ERROR);
  EXPECT_EQ(value, 7) << "the relation follows d0";
  EXPECT_EQ(part_->RegenerationFlags().back(), PRO_REGEN_NO_RESOLVE_MODE);
}

TEST_F(RegenerationTest, DimensionRecordsReadBack) {
  ProDimension d0 = Dim(0), d1 = Dim(1);
  ProName symbol;
  bool driven = true;
  double upper = 0, lower = 0;
  int type = 0;
  EXPECT_EQ(ProDimensionSymbolGet(&d0, symbol), PRO_TK_NO_ERROR);
  EXPECT_EQ(std::u16string(symbol), u"d0");
  EXPECT_EQ(ProDimensionIsReldriven(&d0, &driven), PRO_TK_NO_ERROR);
  EXPECT_FALSE(driven);
  EXPECT_EQ(ProDimensionIsReldriven(&d1, &driven), PRO_TK_NO_ERROR);
  EXPECT_TRUE(driven);
  EXPECT_EQ(ProDimensionToleranceGet(&d0, &upper, &lower), PRO_TK_NO_ERROR);
  EXPECT_EQ(upper, 0.1);
  EXPECT_EQ(lower, -0.2);
  EXPECT_EQ(ProDimensionTypeGet(&d0, &type), PRO_TK_NO_ERROR);
  EXPECT_EQ(type, 9);
}

TEST_F(RegenerationTest, AStepThatFailsFailsTheRegenerationAndKeepsTheModelChanged) {
  ProDimension d0 = Dim(0);
  // The setter takes -1, but the step throws on it, so the regeneration fails and the part stays
  // marked changed; NaN is refused at the setter already.
  ASSERT_EQ(ProDimensionValueSet(&d0, -1), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProSolidRegenerate(part_->Handle(), 0), PRO_TK_GENERAL_ERROR);
  EXPECT_TRUE(part_->NeedsRegeneration());
  EXPECT_EQ(ProDimensionValueSet(&d0, NAN), PRO_TK_BAD_INPUTS);
}

TEST_F(RegenerationTest, ScriptedStatusesAnswerInOrderAndOnlySuccessRebuilds) {
  struct Case {
    std::vector<ProError> script;
    std::vector<ProError> answers;
    std::size_t rebuilds;
  };
  // Scripted statuses answer one per call, in order; once the script runs out a real regeneration
  // succeeds. PRO_TK_UNATTACHED_FEATS counts one rebuild, while REGEN_AGAIN and GENERAL_ERROR
  // count none.
  const Case cases[] = {
      {{PRO_TK_REGEN_AGAIN, PRO_TK_REGEN_AGAIN, PRO_TK_REGEN_AGAIN},
       {PRO_TK_REGEN_AGAIN, PRO_TK_REGEN_AGAIN, PRO_TK_REGEN_AGAIN},
       0},
      {{PRO_TK_REGEN_AGAIN, PRO_TK_REGEN_AGAIN}, {PRO_TK_REGEN_AGAIN, PRO_TK_REGEN_AGAIN, PRO_TK_NO_ERROR}, 1},
      {{PRO_TK_REGEN_AGAIN, PRO_TK_UNATTACHED_FEATS}, {PRO_TK_REGEN_AGAIN, PRO_TK_UNATTACHED_FEATS}, 1},
      {{PRO_TK_GENERAL_ERROR}, {PRO_TK_GENERAL_ERROR}, 0},
  };
  for (const Case& c : cases) {
    // Cleared so each case counts only its own rebuilds.
    seen_.clear();
    part_->ScriptRegeneration(c.script);
    std::vector<ProError> answers;
    for (std::size_t i = 0; i < c.answers.size(); ++i) answers.push_back(ProSolidRegenerate(part_->Handle(), 0));
    EXPECT_EQ(answers, c.answers);
    EXPECT_EQ(seen_.size(), c.rebuilds);
  }
}

TEST_F(SessionTest, AnAssemblyRegeneratesItsChangedComponentsFirst) {
  std::vector<double> seen;
  sim::Model& part = sim::ModelBuilder::Part(u"leaf")
                         .Feature(u"BASE", sim::kFeatureProtrusion, Noting(seen, "d0"))
                         .Dimension(u"d0", 5)
                         .Build();
  // The component "leaf" names the part built above; regenerating the assembly reruns the part's
  // changed step with 6 and clears the part's flag.
  sim::Model& assembly = sim::ModelBuilder::Assembly(u"top").Component(u"leaf", PRO_MDL_PART).Build();
  ProDimension d0{PRO_ITEM_DIMENSION, 0, part.Handle()};
  ASSERT_EQ(ProDimensionValueSet(&d0, 6), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProSolidRegenerate(assembly.Handle(), 0), PRO_TK_NO_ERROR);
  EXPECT_EQ(seen, (std::vector<double>{5, 6}));
  EXPECT_FALSE(part.NeedsRegeneration());
}

}  // namespace
