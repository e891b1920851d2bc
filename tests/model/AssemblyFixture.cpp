/*
 * Test fixture that builds assemblies in the simulated session, runs them through the plug-in's
 * transfer and reads back what the host saved. Builders create parts before the assemblies that
 * use them, since an assembly component names a model that must already exist. StandardTree also
 * records the component feature ids that ExpectedTransform and Key take as paths. The saved-part
 * queries look only at the model of the host's last save, so they see the latest transfer.
 */
#include "AssemblyFixture.h"

#include <cmath>
#include <limits>

#include "sim/creo/FeatureSolid.h"

namespace {

// A quarter turn in radians, used for the rotation of sub in the standard tree.
constexpr double kQuarter = 1.5707963267948966;

}  // namespace

sim::Model& AssemblyTest::BoxPart(std::u16string name, double x, double y, double z) {
  return sim::ModelBuilder::Part(std::move(name))
      .Feature(u"BLOCK", sim::kFeatureProtrusion, sim::FeatureBox({{0, 0, 0}, x, y, z, false}))
      .Build();
}

sim::Model& AssemblyTest::Chain(int levels) {
  BoxPart(u"leaf");
  std::u16string below = u"leaf";
  int belowType = PRO_MDL_PART;
  // Counts down so each assembly's component is already built: with 2 levels, level2 holds leaf,
  // then level1 holds level2, and level1 is returned.
  for (int level = levels; level >= 1; --level) {
    const std::u16string name = u"level" + platform::ToUtf16(std::to_string(level));
    sim::ModelBuilder::Assembly(name).Component(below, belowType).Build();
    below = name;
    belowType = PRO_MDL_ASSEMBLY;
  }
  return *session().FindModel(below, PRO_MDL_ASSEMBLY);
}

sim::Model& AssemblyTest::StandardTree() {
  BoxPart(u"p1");
  BoxPart(u"p2", 4, 4, 4);
  BoxPart(u"p3", 2, 8, 2);
  sim::Model& sub =
      sim::ModelBuilder::Assembly(u"sub").Component(u"p2", PRO_MDL_PART, sim::Placement::Translation(0, 0, 5)).Build();
  sim::Model& top = sim::ModelBuilder::Assembly(u"top")
                        .Component(u"p1", PRO_MDL_PART, sim::Placement::Translation(1, 2, 3))
                        .Component(u"sub", PRO_MDL_ASSEMBLY, sim::Placement::RotationZ(kQuarter, 10, 0, 0))
                        .Component(u"p3", PRO_MDL_PART, sim::Placement::Translation(0, 20, 0))
                        .Build();
  p1_ = top.FindFeature(u"p1")->id;
  sub_ = top.FindFeature(u"sub")->id;
  p3_ = top.FindFeature(u"p3")->id;
  // p2 is a component of sub, not of top, so its id comes from sub.
  p2_ = sub.FindFeature(u"p2")->id;
  return top;
}

simhost::SettingsValues AssemblyTest::Settings(int geometryMode, bool transferParameters, bool share) {
  simhost::SettingsValues settings;
  settings.geometryMode = geometryMode;
  settings.transferParameters = transferParameters ? 1 : 0;
  settings.shareInstanceGeometry = share ? 1 : 0;
  return settings;
}

HRESULT AssemblyTest::Transfer(sim::Model& root, const simhost::SettingsValues& settings) {
  // The Initialize result is not passed on; any failure there reads as E_UNEXPECTED.
  if (FAILED(Initialize(settings))) return E_UNEXPECTED;
  session().Show(root);
  return TransferCurrent();
}

std::vector<std::u16string> AssemblyTest::CountedEntries(sim::Model& root, const simhost::SettingsValues& settings) {
  EXPECT_EQ(Initialize(settings), S_OK);
  // Sets the root directly, without showing the model, so only the count pass runs.
  PlugInRecordAccess::SetRootModel(*plugIn, root.Handle());
  // Clearing before and after keeps entries from earlier steps out of the result and this pass's
  // entries out of later tests.
  ClearNameQueues();
  plugIn->CountComponents();
  std::vector<std::u16string> entries(ComponentQueue().Entries().begin(), ComponentQueue().Entries().end());
  ClearNameQueues();
  PlugInRecordAccess::SetRootModel(*plugIn, nullptr);
  return entries;
}

std::vector<const simhost::PartRecord*> AssemblyTest::SavedParts() const {
  std::vector<const simhost::PartRecord*> parts;
  // With nothing saved the result is empty; otherwise it holds the last save's parts, in the
  // host's record order.
  if (host.Data().saves.empty()) return parts;
  const int model = host.Data().saves.back().model;
  for (const simhost::PartRecord& part : host.Data().parts)
    if (part.model == model) parts.push_back(&part);
  return parts;
}

const simhost::PartRecord* AssemblyTest::SavedPart(std::u16string_view name) const {
  // Parts without a name never match, and the first match wins.
  for (const simhost::PartRecord* part : SavedParts())
    if (part->name && *part->name == name) return part;
  return nullptr;
}

std::vector<std::u16string> AssemblyTest::SavedGeometryNames() const {
  using Made = simhost::PartRecord::Made;
  std::vector<std::u16string> names;
  for (const simhost::PartRecord* part : SavedParts())
    if (part->made == Made::AttachGeometry || part->made == Made::AttachSharedGeometry)
      names.push_back(part->name.value_or(u"(no name)"));
  return names;
}

std::vector<double> AssemblyTest::ExpectedTransform(sim::Model& root, const std::vector<int>& ids) const {
  ProAsmcomppath path;
  ProMatrix m;
  EXPECT_EQ(ProAsmcomppathInit(root.Handle(), ids.data(), static_cast<int>(ids.size()), &path), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProAsmcomppathTrfGet(&path, true, m), PRO_TK_NO_ERROR);
  std::vector<double> elements(16);
  for (int first = 0; first < 4; ++first)
    for (int second = 0; second < 4; ++second) elements[4 * first + second] = m[second][first];
  return elements;
}

std::u16string AssemblyTest::Key(std::u16string_view model, const std::vector<int>& ids) {
  return ComponentKey(MakeComponentEntry(model, ids));
}

std::string AssemblyTest::SkipWarning(std::string_view name) {
  // Gives "warning <name>: " followed by the skip-part text.
  return "warning " + std::string(name) + ": " + platform::ToUtf8(Text(u"PI_WARN_SKIP_PART"));
}

std::vector<double> AssemblyTest::Elements(const simhost::PartRecord& part) {
  // Unset elements stay NaN, which SameTransform always reports as a mismatch.
  std::vector<double> elements(16, std::numeric_limits<double>::quiet_NaN());
  if (!part.transform) return elements;
  for (int i = 0; i < 16; ++i)
    elements[i] = part.transform->elements[i].value_or(std::numeric_limits<double>::quiet_NaN());
  return elements;
}

::testing::AssertionResult SameTransform(const std::vector<double>& actual, const std::vector<double>& expected,
                                         double tolerance) {
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // The negated comparison makes NaN fail. An actual shorter than expected fails, while extra
    // actual elements are ignored.
    if (i >= actual.size() || !(std::abs(actual[i] - expected[i]) <= tolerance))
      return ::testing::AssertionFailure() << "element " << i << ": " << (i < actual.size() ? actual[i] : NAN)
                                           << " instead of " << expected[i];
  }
  return ::testing::AssertionSuccess();
}
