// Parameters of models and features, and the value records.
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "SessionFixture.h"
#include "sim/creo/Parameter.h"

namespace {

// Fixture with one part "p" whose model parameters differ in type, lock and driver, plus a feature
// BASE that owns the parameter DEPTH; owner_ is the part as a model item.
class ParameterTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    // LENGTH holds a double, COUNT an integer, PART_NO a locked string and DRIVEN a value driven
    // by relation; the tests below rely on exactly these four.
    part_ = &sim::ModelBuilder::Part(u"p")
                 .Parameter(u"LENGTH", 12.5)
                 .Parameter(u"COUNT", 3)
                 .Parameter(u"PART_NO", u"A-17", {.locked = true})
                 .Parameter(u"DRIVEN", 1.0, {.driver = PRO_PARAM_DRIVER_RELATION})
                 .Feature(u"BASE", sim::kFeatureProtrusion)
                 .FeatureParameter(u"DEPTH", sim::ParamValue::Double(4))
                 .Build();
    // owner_ must be filled only after Build, since every model-level ProParameterInit and
    // ProParameterCreate below goes through it.
    ProMdlToModelitem(part_->Handle(), &owner_);
  }
  // Looks a parameter of the part up by name; a failure is only an EXPECT, so the test goes on,
  // and the message shows the name's first character only.
  ProParameter Init(const char16_t* name) {
    ProParameter p;
    EXPECT_EQ(ProParameterInit(&owner_, name, &p), PRO_TK_NO_ERROR) << std::string(name, name + 1);
    return p;
  }

  sim::Model* part_ = nullptr;
  ProModelitem owner_;
};

TEST_F(ParameterTest, ValuesAndTheirTypesReadBack) {
  ProParameter p = Init(u"count");  // names ignore case
  ProParamvalue value;
  ASSERT_EQ(ProParameterValueGet(&p, &value), PRO_TK_NO_ERROR);
  int type = 0, integer = 0;
  double number = 0;
  // TkParamValueGet fills both outputs, so an integer record of 3 also reads back as the double
  // 3.0.
  ASSERT_EQ(TkParamValueTypeGet(&value, &type), PRO_TK_NO_ERROR);
  ASSERT_EQ(TkParamValueGet(&value, &number, &integer), PRO_TK_NO_ERROR);
  EXPECT_EQ(type, PRO_PARAM_INTEGER);
  EXPECT_EQ(integer, 3);
  EXPECT_EQ(number, 3.0);

  p = Init(u"PART_NO");
  ASSERT_EQ(ProParameterValueGet(&p, &value), PRO_TK_NO_ERROR);
  EXPECT_EQ(value.type, PRO_PARAM_STRING);
  EXPECT_EQ(std::u16string(value.stringValue), u"A-17");
}

TEST_F(ParameterTest, WritingKeepsTheTypeAndRespectsTheLock) {
  ProParameter length = Init(u"LENGTH");
  ProParamvalue value;
  ASSERT_EQ(ProParameterValueGet(&length, &value), PRO_TK_NO_ERROR);
  // The record is filled with type and number here; the parameter changes only at
  // ProParameterValueSet.
  ASSERT_EQ(TkParamValueSet(&value, 20.0, PRO_PARAM_DOUBLE), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProParameterValueSet(&length, &value), PRO_TK_NO_ERROR);
  EXPECT_EQ(part_->LookUpValue("LENGTH"), 20.0);
  // Any written value leaves the part marked as needing regeneration.
  EXPECT_TRUE(part_->NeedsRegeneration());

  // An integer record cuts 7.9 down to 7, but writing it to LENGTH is refused, because a parameter
  // keeps its type.
  ASSERT_EQ(TkParamValueSet(&value, 7.9, PRO_PARAM_INTEGER), PRO_TK_NO_ERROR);
  EXPECT_EQ(value.intValue, 7);
  EXPECT_EQ(ProParameterValueSet(&length, &value), PRO_TK_BAD_INPUTS) << "a double parameter stays a double";

  ProParameter partNo = Init(u"PART_NO");
  ProParamvalue text;
  ASSERT_EQ(ProParameterValueGet(&partNo, &text), PRO_TK_NO_ERROR);
  // The lock is checked before the value: even writing back PART_NO's own unchanged value is
  // refused.
  EXPECT_EQ(ProParameterValueSet(&partNo, &text), PRO_TK_CANT_MODIFY);
}

TEST_F(ParameterTest, DriverAndLockStatus) {
  struct Case {
    const char16_t* name;
    int driver;
    int locked;
  };
  // Each row pairs a parameter with the driver and the 0/1 lock status it was built with.
  for (const Case& c : {Case{u"LENGTH", PRO_PARAM_DRIVER_NONE, 0}, Case{u"PART_NO", PRO_PARAM_DRIVER_NONE, 1},
                        Case{u"DRIVEN", PRO_PARAM_DRIVER_RELATION, 0}}) {
    ProParameter p = Init(c.name);
    int driver = -1, locked = -1;
    EXPECT_EQ(ProParameterDriverGet(&p, &driver), PRO_TK_NO_ERROR);
    EXPECT_EQ(ProParameterLockstatusGet(&p, &locked), PRO_TK_NO_ERROR);
    EXPECT_EQ(driver, c.driver);
    EXPECT_EQ(locked, c.locked);
  }
}

TEST_F(ParameterTest, CreateRefusesTakenAndOverlongNamesAndDeleteRemoves) {
  ProParamvalue value;
  ASSERT_TRUE(sim::ParamValue::String(u"s41", value));
  ProParameter created;
  EXPECT_EQ(ProParameterCreate(&owner_, u"KVNS41_FLANGE", &value, &created), PRO_TK_NO_ERROR);
  // Names ignore case, so the same name in lower case is taken already.
  EXPECT_EQ(ProParameterCreate(&owner_, u"kvns41_flange", &value, &created), PRO_TK_E_FOUND);
  // 31 characters is the longest name accepted; one more gives PRO_TK_BAD_INPUTS.
  const std::u16string longest(31, u'X');
  EXPECT_EQ(ProParameterCreate(&owner_, longest.c_str(), &value, &created), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProParameterCreate(&owner_, (longest + u"Y").c_str(), &value, &created), PRO_TK_BAD_INPUTS);

  ProParameter found = Init(u"KVNS41_FLANGE");
  EXPECT_EQ(ProParameterDelete(&found), PRO_TK_NO_ERROR);
  // After the delete the name is gone, and the old handle can no longer be deleted either.
  EXPECT_EQ(ProParameterInit(&owner_, u"KVNS41_FLANGE", &found), PRO_TK_E_NOT_FOUND);
  EXPECT_EQ(ProParameterDelete(&found), PRO_TK_E_NOT_FOUND);
}

TEST_F(ParameterTest, FeatureParametersBelongToTheirFeature) {
  // A feature handle is built from BASE's id and the part's handle; DEPTH belongs to that feature,
  // not to the part.
  ProFeature feature{PRO_ITEM_FEATURE, part_->FindFeature(u"BASE")->id, part_->Handle()};
  ProParameter depth;
  EXPECT_EQ(ProParameterInit(&feature, u"DEPTH", &depth), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProParameterInit(&owner_, u"DEPTH", &depth), PRO_TK_E_NOT_FOUND);
  // A feature id the part lacks is refused as bad input rather than reported as not found.
  ProModelitem stale{PRO_ITEM_FEATURE, 999, part_->Handle()};
  EXPECT_EQ(ProParameterInit(&stale, u"DEPTH", &depth), PRO_TK_BAD_INPUTS);
}

TEST_F(ParameterTest, NumbersThatAreNotFiniteAreNeverHeld) {
  // Each non-finite number is refused on every path: the record setter, writing a raw record,
  // creating a parameter, and the builder, which throws for parameters and dimensions.
  for (const double number : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(number);
    ProParamvalue value;
    EXPECT_EQ(TkParamValueSet(&value, number, PRO_PARAM_DOUBLE), PRO_TK_BAD_INPUTS);
    const ProParamvalue raw = sim::ParamValue::Double(number);
    ProParameter length = Init(u"LENGTH");
    EXPECT_EQ(ProParameterValueSet(&length, &raw), PRO_TK_BAD_INPUTS);
    ProParameter made;
    EXPECT_EQ(ProParameterCreate(&owner_, u"WILD", &raw, &made), PRO_TK_BAD_INPUTS);
    EXPECT_THROW(sim::ModelBuilder::Part(u"wild").Parameter(u"WILD", number), std::invalid_argument);
    EXPECT_THROW(sim::ModelBuilder::Part(u"wild").Feature(u"F", sim::kFeatureProtrusion).Dimension(u"d0", number),
                 std::invalid_argument);
  }
  // The refused writes left LENGTH at its built value.
  ProParamvalue value;
  ProParameter length = Init(u"LENGTH");
  ASSERT_EQ(ProParameterValueGet(&length, &value), PRO_TK_NO_ERROR);
  EXPECT_EQ(value.doubleValue, 12.5);
}

TEST_F(SessionTest, ARelationThatGivesNoNumberFailsTheRegeneration) {
  // At build time the relation gives d1 = 2 * 2 = 4.
  sim::Model& part = sim::ModelBuilder::Part(u"p")
                         .Feature(u"BASE", sim::kFeatureProtrusion)
                         .Dimension(u"d0", 2)
                         .Dimension(u"d1", 0, {.relation = [](const sim::ValueLookup& v) { return v("d0") * 2; }})
                         .Build();
  EXPECT_EQ(part.FindDimension(part.Dimensions()[1].id)->value, 4);
  // The new relation reads a symbol the model does not have; Touch marks the part changed so the
  // regeneration really runs.
  part.Dimensions()[1].relation = [](const sim::ValueLookup& v) { return v("unknown"); };
  part.Touch();
  EXPECT_EQ(ProSolidRegenerate(part.Handle(), 0), PRO_TK_GENERAL_ERROR);
  EXPECT_EQ(part.Dimensions()[1].value, 4) << "the value it had stays";
}

// A symbol two dimensions share (names ignore case) names the first, for the
// model and for the relations that read it; each is still found by its id.
TEST_F(SessionTest, ASharedSymbolNamesTheFirstDimension) {
  sim::Model& part = sim::ModelBuilder::Part(u"p")
                         .Feature(u"BASE", sim::kFeatureProtrusion)
                         .Dimension(u"LEN", 2)
                         .Dimension(u"len", 3)
                         .Dimension(u"d2", 0, {.relation = [](const sim::ValueLookup& v) { return v("Len") * 10; }})
                         .Build();
  EXPECT_EQ(part.FindDimension(u"Len"), &part.Dimensions()[0]);
  EXPECT_EQ(part.Dimensions()[2].value, 20);
  for (const sim::Dimension& d : part.Dimensions()) EXPECT_EQ(part.FindDimension(d.id), &d);
  // No dimension has id 3, and no symbol LENGTH exists.
  EXPECT_EQ(part.FindDimension(3), nullptr);
  EXPECT_EQ(part.FindDimension(u"LENGTH"), nullptr);
  // A missing symbol reads as NaN rather than throwing.
  EXPECT_TRUE(std::isnan(part.LookUpValue("LENGTH")));
}

TEST_F(SessionTest, IntegerRecordRefusesValuesOutOfItsRange) {
  ProParamvalue value;
  // 3e9 is above the largest 32-bit int, 2147483647, so the integer record refuses it; a string
  // record takes no number at all.
  EXPECT_EQ(TkParamValueSet(&value, 3e9, PRO_PARAM_INTEGER), PRO_TK_BAD_INPUTS);
  EXPECT_EQ(TkParamValueSet(&value, 1.0, PRO_PARAM_STRING), PRO_TK_BAD_INPUTS);
}

}  // namespace
