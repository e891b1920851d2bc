// What a component's host part carries besides its geometry: mass
// properties of its solid placed in the root, the assembly's unit system,
// and the fingerprint made from the part's stamp, area and outline.
#include <cmath>

#include "AssemblyFixture.h"
#include "model/PartFingerprint.h"
#include "sim/creo/GeomModel.h"
#include "sim/creo/FeatureQuilt.h"
#include "sim/creo/FeatureSolid.h"

namespace {

constexpr double kTurn = 0.3;

// A 10 x 6 x 4 block of steel placed turned about z and moved: its centre
// of gravity and its inertia per unit density in closed form.
class ComponentMassTest : public AssemblyTest {
 protected:
  sim::Model& Assembly() {
    sim::ModelBuilder::Part(u"block")
        .Feature(u"BLOCK", sim::kFeatureProtrusion, sim::FeatureBox({{0, 0, 0}, 10, 6, 4, false}))
        .Material(sim::Material::Steel())
        .Build();
    sim::Model& top = sim::ModelBuilder::Assembly(u"top")
                          .Component(u"block", PRO_MDL_PART, sim::Placement::RotationZ(kTurn, 5, -2, 7))
                          .Build();
    key_ = ComponentKey(MakeComponentEntry(u"block", {top.FindFeature(u"block")->id}));
    return top;
  }
  std::u16string key_;
};

TEST_F(ComponentMassTest, AComponentsSolidIsWeighedInTheRoot) {
  ASSERT_EQ(Transfer(Assembly(), Settings(0)), S_OK);
  const simhost::PartRecord* part = SavedPart(key_);
  ASSERT_NE(part, nullptr);
  EXPECT_NEAR(part->volume.value_or(0), 10 * 6 * 4, 1e-6);
  ASSERT_TRUE(part->centreOfGravity);
  const double c = std::cos(kTurn), s = std::sin(kTurn);
  const double expected[3] = {5 * c - 3 * s + 5, 5 * s + 3 * c - 2, 2 + 7};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR((*part->centreOfGravity)[i], expected[i], 1e-9) << i;
  // Per unit density, about the centre, in the part's own axes.
  ASSERT_TRUE(part->inertia);
  const double volume = 240;
  const double diagonal[3] = {volume * (36 + 16) / 12, volume * (100 + 16) / 12, volume * (100 + 36) / 12};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(part->inertia->At(i, i).value_or(0), diagonal[i], 1e-6) << i;
  EXPECT_NEAR(part->inertia->At(0, 1).value_or(1), 0, 1e-6);
}

// Nothing is sent from mass properties that were not computed: in the
// geometry mode without geometry, and when the CAD program can't give them.
TEST_F(ComponentMassTest, NoMassPropertiesAreSentThatWereNotComputed) {
  struct Case {
    const char* what;
    int mode;
    bool failing;
  } cases[] = {{"geometry mode 3", 3, false}, {"mass properties refused", 0, true}};
  for (const Case& c : cases) {
    sim::Session::Reset();
    sim::Model& top = Assembly();
    if (c.failing) creoFaults().FailFrom("ProSolidMassPropertyGet", PRO_TK_GENERAL_ERROR, 1);
    ASSERT_EQ(Transfer(top, Settings(c.mode)), S_OK) << c.what;
    const simhost::PartRecord* part = SavedPart(key_);
    ASSERT_NE(part, nullptr) << c.what;
    EXPECT_FALSE(part->volume) << c.what;
    EXPECT_FALSE(part->centreOfGravity) << c.what;
    EXPECT_FALSE(part->inertia) << c.what;
    creoFaults().Disarm("ProSolidMassPropertyGet");
  }
}

// Without a host matrix the component has no placement to put its centre of
// gravity in: none is sent, while its inertia (in its own axes) and its
// volume still are.
TEST_F(ComponentMassTest, WithoutAHostMatrixNoCentreOfGravityIsSent) {
  sim::Model& top = Assembly();
  ASSERT_EQ(Initialize(Settings(0)), S_OK);
  session().Show(top);
  FailNextHostCall("HostMatrix4::Create", E_OUTOFMEMORY);
  ASSERT_EQ(TransferCurrent(), S_OK);
  const simhost::PartRecord* part = SavedPart(key_);
  ASSERT_NE(part, nullptr);
  EXPECT_FALSE(part->transform);
  EXPECT_FALSE(part->centreOfGravity);
  EXPECT_TRUE(part->inertia);
  EXPECT_NEAR(part->volume.value_or(0), 240, 1e-6);
}

// The assembly's unit-system index, by the name of its principal unit
// system or else by its length unit, reaches every component's host part.
TEST_F(AssemblyTest, TheAssemblysUnitSystemIndexGoesToEveryComponent) {
  struct Case {
    std::optional<sim::UnitSystem> units;
    int index;
  } cases[] = {
      {sim::UnitSystem{u"Inch lbm Second (Pro/E Default)", PRO_UNITSYSTEM_MASS_LENGTH_TIME, u"in"}, 4},
      {sim::UnitSystem{u"Centimeter Gram Second (CGS)", PRO_UNITSYSTEM_MASS_LENGTH_TIME, u"cm"}, 1},
      {sim::UnitSystem{u"Meter Kilogram Second (MKS)", PRO_UNITSYSTEM_MASS_LENGTH_TIME, u"mm"}, 0},
      {sim::UnitSystem{u"millimeter Newton Second (mmNs)", PRO_UNITSYSTEM_FORCE_LENGTH_TIME, u"mm"}, 2},
      {sim::UnitSystem{u"Foot Pound Second (FPS)", PRO_UNITSYSTEM_FORCE_LENGTH_TIME, u"ft"}, 3},
      {sim::UnitSystem{u"millimeter Kilogram Sec (mmKs)", PRO_UNITSYSTEM_MASS_LENGTH_TIME, u"mm"}, 2},
      {sim::UnitSystem{u"Custom", PRO_UNITSYSTEM_MASS_LENGTH_TIME, u"in"}, 4},
      {sim::UnitSystem{u"Custom", PRO_UNITSYSTEM_MASS_LENGTH_TIME, u"micron"}, -1},
      {sim::UnitSystem{u"Custom", PRO_UNITSYSTEM_MASS_LENGTH_TIME, u"mil"}, -1},
      {sim::UnitSystem{u"", PRO_UNITSYSTEM_MASS_LENGTH_TIME, u"mm"}, -1},
      {std::nullopt, -1},
  };
  for (const Case& c : cases) {
    const std::string what = c.units ? platform::ToUtf8(c.units->name + u"/" + c.units->lengthUnit) : "none";
    sim::Session::Reset();
    BoxPart(u"bolt");
    sim::ModelBuilder top = sim::ModelBuilder::Assembly(u"top");
    if (c.units) top.Units(*c.units); else top.NoUnits();
    sim::Model& root = top.Component(u"bolt", PRO_MDL_PART).Build();
    ASSERT_EQ(Transfer(root, Settings(3)), S_OK) << what;
    const simhost::PartRecord* part = SavedPart(ComponentKey(MakeComponentEntry(u"bolt", {root.FindFeature(u"bolt")->id})));
    ASSERT_NE(part, nullptr) << what;
    EXPECT_EQ(part->unitSystems, std::vector<int>{c.index}) << what;
  }
}

// A component in other units than the assembly's is warned about and its
// volume, in the wrong units, is not sent.
TEST_F(AssemblyTest, AComponentInOtherUnitsIsWarnedAboutAndSendsNoVolume) {
  sim::ModelBuilder::Part(u"inchpart")
      .Units(sim::UnitSystem::ForLengthUnit(u"in"))
      .Feature(u"BLOCK", sim::kFeatureProtrusion, sim::FeatureBox({{0, 0, 0}, 1, 1, 1, false}))
      .Build();
  BoxPart(u"mmpart");
  sim::Model& top = sim::ModelBuilder::Assembly(u"top")
                        .Component(u"inchpart", PRO_MDL_PART)
                        .Component(u"mmpart", PRO_MDL_PART)
                        .Build();
  ASSERT_EQ(Transfer(top, Settings(0)), S_OK);
  EXPECT_EQ(Events(simhost::EventRecord::Type::Warning),
            std::vector<std::string>{"warning inchpart: " + platform::ToUtf8(Text(u"Pro_WARN_UNITS"))});
  const auto key = [&](const char16_t* name) {
    return ComponentKey(MakeComponentEntry(name, {top.FindFeature(name)->id}));
  };
  EXPECT_FALSE(SavedPart(key(u"inchpart"))->volume);
  EXPECT_TRUE(SavedPart(key(u"inchpart"))->centreOfGravity);
  EXPECT_TRUE(SavedPart(key(u"mmpart"))->volume);
}

std::u16string StampOf(sim::Model& model) { return platform::ToUtf16(model.Verstamp()); }

TEST_F(AssemblyTest, AFingerprintIsTheStampTheAreaAndTheOutline) {
  sim::Model& part = BoxPart(u"block", 1, 2, 3);
  const std::u16string zero = u"0.00000000000000000";
  const std::u16string full = StampOf(part) + u":12.50000000000000000(" + zero + u"," + zero + u"," + zero +
                              u")[1.00000000000000000,2.00000000000000000,3.00000000000000000]";
  std::u16string fingerprint = u"before";
  EXPECT_EQ(PartFingerprint(part.Handle(), &fingerprint, 12.5), PRO_TK_NO_ERROR);
  EXPECT_EQ(fingerprint, full);
  // What could not be read ends the text where it stands.
  struct Case {
    const char* function;
    std::u16string expected;
  } cases[] = {{"ProVerstampAlloc", u"before"},
               {"ProMdlVerstampGet", u"before"},
               {"ProVerstampStringGet", u"before"},
               {"ProSolidOutlineGet", StampOf(part) + u":12.50000000000000000"}};
  for (const Case& c : cases) {
    creoFaults().FailOnce(c.function, PRO_TK_GENERAL_ERROR, 1);
    fingerprint = u"before";
    EXPECT_EQ(PartFingerprint(part.Handle(), &fingerprint, 12.5), PRO_TK_GENERAL_ERROR) << c.function;
    EXPECT_EQ(fingerprint, c.expected) << c.function;
  }
  // The largest numbers are written out in full.
  std::u16string huge;
  ASSERT_EQ(PartFingerprint(part.Handle(), &huge, 1e308), PRO_TK_NO_ERROR);
  EXPECT_NE(huge.find(u":1000000000"), std::u16string::npos);
}

TEST(SplitNameValue, TheStampAndTheAreaOfAFingerprint) {
  struct Case {
    std::u16string text;
    std::optional<std::u16string> name;
    double value;
  } cases[] = {
      {u"123:4.5(0,0,0)[1,1,1]", u"123", 4.5},
      {u"S:  -2e3rest", u"S", -2000},
      {u"S:+7", u"S", 7},
      {u"S:junk", u"S", 0},
      {u"abc", std::nullopt, -1},
      {u":4.5", std::nullopt, -1},
      {u"", std::nullopt, -1},
  };
  for (const Case& c : cases) {
    double value = -1;
    EXPECT_EQ(SplitNameValue(c.text, &value), c.name) << platform::ToUtf8(c.text);
    EXPECT_EQ(value, c.value) << platform::ToUtf8(c.text);
  }
}

// A component's fingerprint is made from its surface area, or, for a part
// of surfaces only, from the area of every quilt, active or not.
TEST_F(AssemblyTest, AComponentsFingerprintTakesItsAreaFromTheSolidOrElseItsQuilts) {
  BoxPart(u"block", 1, 2, 3);
  sim::Model& sheet =
      sim::ModelBuilder::Part(u"sheet")
          .Feature(u"S1", sim::kFeatureSurface, sim::FeatureSheet({.profile = {{0, 0, 0}, {4, 0, 0}}, .depth = 2}))
          .Feature(u"S2", sim::kFeatureSurface, sim::FeatureSheet({.profile = {{0, 5, 0}, {3, 5, 0}}, .depth = 1}))
          .Build();
  for (int quilt : sheet.Geometry().ItemsOfFeature(sheet.FindFeature(u"S2")->id, PRO_ITEM_QUILT))
    sheet.SetInactive(quilt, true);
  sim::Model& top =
      sim::ModelBuilder::Assembly(u"top").Component(u"block", PRO_MDL_PART).Component(u"sheet", PRO_MDL_PART).Build();
  simhost::SettingsValues settings = Settings(0);
  settings.transferSurfaceBodies = 1;
  settings.mixedBodyChoice = 5;
  ASSERT_EQ(Transfer(top, settings), S_OK);
  const struct {
    const char16_t* name;
    double area;
  } expected[] = {{u"block", 2 * (1 * 2 + 2 * 3 + 1 * 3)}, {u"sheet", 4 * 2 + 3 * 1}};
  for (const auto& e : expected) {
    sim::Model& model = *session().FindModel(e.name, PRO_MDL_PART);
    const simhost::PartRecord* part =
        SavedPart(ComponentKey(MakeComponentEntry(e.name, {top.FindFeature(e.name)->id})));
    ASSERT_NE(part, nullptr);
    ASSERT_TRUE(part->fingerprint);
    double area = 0;
    EXPECT_EQ(SplitNameValue(*part->fingerprint, &area), StampOf(model));
    EXPECT_NEAR(area, e.area, 1e-9) << platform::ToUtf8(e.name);
  }
}

}  // namespace
