// A part's transform and unit system on the host: the matrix layout, the
// detection of the unit system against the host's index, the length-unit
// check of a component against its assembly.
#include "ModelDataFixture.h"
#include "host/HostPoint.h"
#include "model/HostTransform.h"

namespace {

// Each test gets a new fixture, so count_ starts at zero again and the part names below restart
// with every test.
class HostTransformTest : public ModelDataTest {
 protected:
  sim::Model& PartIn(const sim::UnitSystem& units) {
    // Names each part "p" plus one character, u'a' + count_, so successive calls in one test build
    // pa, pb, pc and never reuse a name.
    return sim::ModelBuilder::Part(u"p" + std::u16string(1, static_cast<char16_t>(u'a' + count_++))).Units(units).Build();
  }
  // Built with NoUnits so that its unit system can't be read; every call uses the same name.
  sim::Model& PartWithoutUnits() { return sim::ModelBuilder::Part(u"nounits").NoUnits().Build(); }
  // Runs CreateHostTransform with the identity on a new part; its result and
  // the unit systems the part received.
  std::pair<int, std::vector<int>> Detect(ProMdl model, int expected, bool detect = true) {
    ComPtr<HostPart> part = NewGeometryPart();
    ProMatrix identity;
    MakeIdentityMatrix(identity);
    ComPtr<HostMatrix4> matrix;
    // The last argument turns detection on or off. Whatever the result, 0 or 1, the matrix must
    // come out non-null.
    const int result = CreateHostTransform(part.Get(), identity, model, expected, matrix.Put(), plugIn.Get(), detect);
    EXPECT_TRUE(matrix);
    // unitSystems lists every index the part received, in order. With detection on, that is the
    // expected index and then the detected one.
    return {result, Record(part.Get()).unitSystems};
  }
  int count_ = 0;
};

TEST_F(HostTransformTest, TheHostMatrixHoldsTheAxesInColumnsAndTheOriginInTheFourth) {
  // The rows are the x, y and z axes and then the origin: x goes to (0, 1, 0), y goes to (-1, 0,
  // 0), and the origin is at (10, 20, 30).
  const ProMatrix transform = {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {10, 20, 30, 1}};
  ComPtr<HostPart> part = NewGeometryPart();
  ComPtr<HostMatrix4> matrix;
  sim::Model& model = PartIn(sim::UnitSystem::ForLengthUnit(u"mm"));
  // Detection is off, so the result depends only on building the matrix and setting it on the
  // part.
  EXPECT_EQ(CreateHostTransform(part.Get(), transform, model.Handle(), 2, matrix.Put(), plugIn.Get(), false), 0);
  ASSERT_TRUE(Record(part.Get()).transform);
  // The host elements are row-major. The first row, 0, -1, 0, 10, holds the x components of the
  // three axes and of the origin, so each ProMatrix row became a column.
  EXPECT_EQ(Elements(*Record(part.Get()).transform),
            (std::vector<double>{0, -1, 0, 10, 1, 0, 0, 20, 0, 0, 1, 30, 0, 0, 0, 1}));
  // The matrix handed out is the one the part holds: it maps the part's
  // points into place.
  ComPtr<HostPoint> point;
  // (1, 0, 0, 1) is the local x unit point. Column 0, (0, 1, 0), plus the origin gives (10, 21,
  // 30).
  ASSERT_EQ(matrix->TransformPoint(1, 0, 0, 1, point.Put()), S_OK);
  double x = 0, y = 0, z = 0;
  point->GetX(&x);
  point->GetY(&y);
  point->GetZ(&z);
  EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({10, 21, 30}));
}

TEST_F(HostTransformTest, DetectionFindsTheUnitSystemByNameThenByLengthUnit) {
  struct Case {
    sim::UnitSystem units;
    int expected;
    int result;
    int detected;
  };
  const auto named = [](std::u16string name, std::u16string length) {
    return sim::UnitSystem{std::move(name), PRO_UNITSYSTEM_MASS_LENGTH_TIME, std::move(length)};
  };
  // The result is 1 only where an exactly matched name belongs to a system other than the expected
  // index, and that includes an expected -1. Any other name falls back to its length unit, which
  // sets the detected index but gives result 0 in every case here; an unknown unit such as mil is
  // detected as -1.
  const Case cases[] = {
      {named(u"Meter Kilogram Second (MKS)", u"m"), 0, 0, 0},
      {named(u"Centimeter Gram Second (CGS)", u"cm"), 1, 0, 1},
      {named(u"millimeter Newton Second (mmNs)", u"mm"), 2, 0, 2},
      {named(u"millimeter Kilogram Sec (mmKs)", u"mm"), 2, 0, 2},
      {named(u"Foot Pound Second (FPS)", u"ft"), 3, 0, 3},
      {named(u"Inch lbm Second (Pro/E Default)", u"in"), 4, 0, 4},
      // A known system other than the expected one.
      {named(u"Inch lbm Second (Pro/E Default)", u"in"), 2, 1, 4},
      {named(u"Meter Kilogram Second (MKS)", u"m"), -1, 1, 0},
      // Names are compared exactly.
      {named(u"meter kilogram second (mks)", u"m"), 2, 0, 0},
      // Systems of their own, by their length unit; never a difference.
      {named(u"Custom (micron)", u"micron"), 2, 0, 9},
      {named(u"Custom (mil)", u"mil"), 2, 0, -1},
      {named(u"Custom (in)", u"in"), 2, 0, 4},
      {named(u"Custom (ft)", u"ft"), 0, 0, 3},
      {named(u"Custom (cm)", u"cm"), 0, 0, 1},
      {named(u"Custom (mm)", u"mm"), 0, 0, 2},
      {named(u"Custom (m)", u"m"), 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.units.name) + " expecting " + std::to_string(c.expected));
    const auto [result, systems] = Detect(PartIn(c.units).Handle(), c.expected);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(systems, (std::vector<int>{c.expected, c.detected})) << "the expected index first, then the detected";
  }
}

TEST_F(HostTransformTest, AModelWhoseUnitsCannotBeReadIsMarkedWithoutUnits) {
  // Unreadable units are detected as -1. That counts as a difference only when a known index (2)
  // was expected, not when -1 was.
  EXPECT_EQ(Detect(PartWithoutUnits().Handle(), 2), std::make_pair(1, std::vector<int>{2, -1}));
  EXPECT_EQ(Detect(PartWithoutUnits().Handle(), -1), std::make_pair(0, std::vector<int>{-1, -1}));
  sim::Model& inches = PartIn(sim::UnitSystem::ForLengthUnit(u"in"));
  // One failed type read makes even a known length unit undetectable: it is detected as -1, and
  // with 4 expected the result is 1.
  creoFaults().FailOnce("ProUnitsystemTypeGet", PRO_TK_GENERAL_ERROR);
  EXPECT_EQ(Detect(inches.Handle(), 4), std::make_pair(1, std::vector<int>{4, -1}));
  sim::Model& custom = PartIn({u"Custom (mm)", PRO_UNITSYSTEM_MASS_LENGTH_TIME, u"mm"});
  // For a custom name only the length unit is read. Its failure gives -1, but as for every custom
  // system here the result is 0.
  creoFaults().FailOnce("ProUnitsystemUnitGet", PRO_TK_GENERAL_ERROR);
  EXPECT_EQ(Detect(custom.Handle(), 2), std::make_pair(0, std::vector<int>{2, -1}));
}

TEST_F(HostTransformTest, WithoutDetectionThePartTakesTheExpectedIndex) {
  sim::Model& inches = PartIn(sim::UnitSystem::ForLengthUnit(u"in"));
  // The count is taken before the transform, so the comparison after it shows that with detection
  // off the principal unit system is never read.
  const int reads = creoFaults().CallCount("ProMdlPrincipalunitsystemGet");
  EXPECT_EQ(Detect(inches.Handle(), 2, false), std::make_pair(0, std::vector<int>{2}));
  EXPECT_EQ(creoFaults().CallCount("ProMdlPrincipalunitsystemGet"), reads);
}

TEST_F(HostTransformTest, WithoutAHostMatrixThePartReceivesNothing) {
  ComPtr<HostPart> part = NewGeometryPart();
  ProMatrix identity;
  MakeIdentityMatrix(identity);
  FailNextHostCall("HostMatrix4::Create", E_OUTOFMEMORY);
  // The pointer is non-null on purpose, so the check below proves that the failure writes nullptr
  // into the output.
  HostMatrix4* matrix = reinterpret_cast<HostMatrix4*>(0x1);
  EXPECT_EQ(CreateHostTransform(part.Get(), identity, PartIn(sim::UnitSystem::ForLengthUnit(u"mm")).Handle(), 2,
                                &matrix, plugIn.Get(), true),
            E_OUTOFMEMORY);
  EXPECT_EQ(matrix, nullptr);
  // A failed matrix leaves the part with neither a transform nor any unit system, even with
  // detection on.
  EXPECT_FALSE(Record(part.Get()).transform);
  EXPECT_TRUE(Record(part.Get()).unitSystems.empty());
}

TEST_F(HostTransformTest, AComponentsLengthUnitIsCheckedAgainstTheAssemblys) {
  struct Case {
    std::u16string assemblyUnit;
    sim::UnitSystem units;
    std::string failing;
    int result;
  };
  // The result is 1 when the length units differ or when the component's unit can't be read. A
  // custom name is compared by its length unit, and an empty assembly unit lets every component
  // pass.
  const Case cases[] = {
      {u"mm", sim::UnitSystem::ForLengthUnit(u"mm"), "", 0},
      {u"mm", sim::UnitSystem::ForLengthUnit(u"in"), "", 1},
      {u"mm", {u"Custom (mm)", PRO_UNITSYSTEM_MASS_LENGTH_TIME, u"mm"}, "", 0},
      {u"in", sim::UnitSystem::ForLengthUnit(u"mm"), "", 1},
      // The assembly's unit could not be read: nothing is known to differ.
      {u"", sim::UnitSystem::ForLengthUnit(u"in"), "", 0},
      // The component's cannot: it is never taken for the assembly's.
      {u"mm", sim::UnitSystem::ForLengthUnit(u"mm"), "ProMdlPrincipalunitsystemGet", 1},
      {u"mm", sim::UnitSystem::ForLengthUnit(u"mm"), "ProUnitsystemTypeGet", 1},
      {u"mm", sim::UnitSystem::ForLengthUnit(u"mm"), "ProUnitsystemUnitGet", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.assemblyUnit) + " against " + platform::ToUtf8(c.units.lengthUnit) + " " +
                 c.failing);
    // The assembly's unit is set on the plug-in before each case, and the check compares against
    // that setting.
    PlugInRecordAccess::SetExpectedLengthUnit(*plugIn, c.assemblyUnit);
    sim::Model& part = PartIn(c.units);
    // Arms one failure of the named call, taken by the check that follows.
    if (!c.failing.empty()) creoFaults().FailOnce(c.failing, PRO_TK_GENERAL_ERROR);
    EXPECT_EQ(CheckUnitSystem(part.Handle(), 2, plugIn.Get()), c.result);
  }
  // Also when the assembly itself has no known unit system.
  PlugInRecordAccess::SetExpectedLengthUnit(*plugIn, u"mm");
  // A component without readable units fails the check even with expected index -1.
  EXPECT_EQ(CheckUnitSystem(PartWithoutUnits().Handle(), -1, plugIn.Get()), 1);
}

}  // namespace
