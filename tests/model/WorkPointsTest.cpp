// Datum points as work points: of a transferred part, of a root assembly, and
// of a component part in the root's coordinates; and those of an assembly
// through the whole transfer.
#include <cmath>
#include <sstream>

#include "AssemblyFixture.h"
#include "ModelDataFixture.h"
#include "model/ComponentWalkRecord.h"
#include "model/HostTransform.h"
#include "model/WorkPoints.h"
#include "sim/creo/FeatureDatum.h"
#include "sim/creo/FeatureSolid.h"

namespace {

// A quarter turn (pi/2), used as sub's rotation about z in the assembly tree.
constexpr double kQuarter = 1.5707963267948966;

// Datum points where a part transfer meets them: points of several
// features, one feature without points, a suppressed one, and points held
// by a feature of another type.
sim::Model& BuildPointedPart(std::u16string name = u"pointed") {
  // Only PNT and LATER should yield work points: EMPTY has none, GONE is suppressed and CURVE is
  // not a datum-point feature. LATER comes last, so PNT2 is expected after PNT0 and PNT1.
  return sim::ModelBuilder::Part(std::move(name))
      .Feature(u"BLOCK", sim::kFeatureProtrusion, sim::FeatureBox({.corner = {0, 0, 0}, .length = 10, .width = 10, .height = 10}))
      .Feature(u"PNT", PRO_FEAT_DATUM_POINT, sim::FeatureDatumPoints({{u"PNT0", {1, 2, 3}}, {u"PNT1", {4, 5, 6}}}))
      .Feature(u"EMPTY", PRO_FEAT_DATUM_POINT)
      .Feature(u"GONE", PRO_FEAT_DATUM_POINT, sim::FeatureDatumPoints({{u"PNT_GONE", {9, 9, 9}}}))
      .Status(sim::kFeatureSuppressed)
      .Feature(u"CURVE", sim::kFeatureDatumCurve, sim::FeatureDatumPoints({{u"NOT_A_DATUM_POINT", {8, 8, 8}}}))
      .Feature(u"LATER", PRO_FEAT_DATUM_POINT, sim::FeatureDatumPoints({{u"PNT2", {7, 8, 9}}}))
      .Build();
}

// Each work point as "name: numbers", rounded to 1e-9.
std::vector<std::string> WorkPoints(const std::vector<const simhost::ItemRecord*>& items) {
  std::vector<std::string> lines;
  for (const simhost::ItemRecord* item : items) {
    // Other item kinds in the same list are skipped, so the result holds work points only.
    if (item->kind != kWorkPointItem) continue;
    std::ostringstream line;
    line << platform::ToUtf8(item->name) << ":";
    // Adding 0.0 turns a rounded negative zero into positive zero, so such a value prints as 0
    // rather than -0.
    if (item->value)
      for (double v : item->value->reals) line << " " << std::round(v * 1e9) / 1e9 + 0.0;
    // The entity id is appended only when set; a root assembly's points carry none, as the
    // expected strings without "@" show.
    if (item->entityId) line << " @" << *item->entityId;
    lines.push_back(line.str());
  }
  return lines;
}

// SetUp shows the pointed part and initialises with no geometry but with work points on, so each
// test only has to transfer.
class PartWorkPointsTest : public PlugInTest {
 protected:
  void SetUp() override {
    PlugInTest::SetUp();
    session().Show(BuildPointedPart());
    simhost::SettingsValues settings = NoGeometry();
    settings.transferWorkPoints = 1;
    ASSERT_EQ(Initialize(settings), S_OK);
  }
  std::vector<std::string> Sent() {
    const simhost::PartRecord* part = host.FindPart(u"pointed");
    // "no part" keeps a missing part apart from a part that has no points.
    return part ? WorkPoints(host.NamedSelections(*part)) : std::vector<std::string>{"no part"};
  }
};

TEST_F(PartWorkPointsTest, ActiveDatumPointFeaturesGiveTheirPointsToThePartThatCarriesTheGeometry) {
  ASSERT_EQ(TransferCurrent(), S_OK);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"WorkPoint:PNT0: 1 2 3 @0", "WorkPoint:PNT1: 4 5 6 @0",
                                              "WorkPoint:PNT2: 7 8 9 @0"}));
}

// Each case arms one failure, and the transfer must still succeed, losing only the point or
// feature hit. A plain FailOnce hits the first call, here PNT0. The trailing 2 moves the failure
// to a later call: PNT1's handle in one case, and in the status case the whole PNT feature.
TEST_F(PartWorkPointsTest, APointThatCannotBeReadIsPassedOverAndTheOthersFollow) {
  struct Case {
    std::string what;
    std::function<void()> arrange;
    std::vector<std::string> sent;
  };
  const Case cases[] = {
      {"coordinates", [this] { creoFaults().FailOnce("ProPointCoordGet", PRO_TK_GENERAL_ERROR); },
       {"WorkPoint:PNT1: 4 5 6 @0", "WorkPoint:PNT2: 7 8 9 @0"}},
      {"handle", [this] { creoFaults().FailOnce("ProPointInit", PRO_TK_GENERAL_ERROR, 2); },
       {"WorkPoint:PNT0: 1 2 3 @0", "WorkPoint:PNT2: 7 8 9 @0"}},
      {"name", [this] { creoFaults().FailOnce("ProModelitemNameGet", PRO_TK_GENERAL_ERROR); },
       {"WorkPoint:PNT1: 4 5 6 @0", "WorkPoint:PNT2: 7 8 9 @0"}},
      {"feature status", [this] { creoFaults().FailOnce("ProFeatureStatusGet", PRO_TK_GENERAL_ERROR, 2); },
       {"WorkPoint:PNT2: 7 8 9 @0"}},
      {"number list", [this] { FailNextHostCall("HostDoubleList::Create"); },
       {"WorkPoint:PNT1: 4 5 6 @0", "WorkPoint:PNT2: 7 8 9 @0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    ASSERT_EQ(TransferCurrent(), S_OK);
    EXPECT_EQ(Sent(), c.sent);
    // Clearing after each case keeps an armed but unused fault from landing in the next transfer.
    creoFaults().Clear();
  }
}

TEST_F(PartWorkPointsTest, NoWorkPointsUnlessAsked) {
  // Re-initialising with plain NoGeometry drops SetUp's transferWorkPoints, so the same part now
  // sends nothing.
  simhost::SettingsValues settings = NoGeometry();
  ASSERT_EQ(Initialize(settings), S_OK);
  ASSERT_EQ(TransferCurrent(), S_OK);
  EXPECT_TRUE(Sent().empty());
}

class WorkPointsTest : public ModelDataTest {};

TEST_F(WorkPointsTest, ARootAssemblysPointsGoToItsHostPart) {
  sim::Model& assembly =
      sim::ModelBuilder::Assembly(u"asm")
          .Feature(u"APNT", PRO_FEAT_DATUM_POINT, sim::FeatureDatumPoints({{u"APNT0", {10, 20, 30}}}))
          .Build();
  // The root model, the visited model and the current host part must all be set before the visit
  // action runs, since points go to that host part.
  PlugInRecordAccess::SetRootModel(*plugIn, assembly.Handle());
  plugIn->SetVisitModel(assembly.Handle());
  ComPtr<HostAssemblyPart> assemblyPart = NewAssemblyPart();
  PlugInRecordAccess::SetCurrentHostPart(*plugIn, assemblyPart.Get());
  // Also without a part target: the parameter level may be 0.
  EXPECT_EQ(ProSolidFeatVisit(assembly.Handle(), DatumPointFeatureVisitAction, nullptr, plugIn.Get()), PRO_TK_NO_ERROR);
  const std::vector<const simhost::ItemRecord*> items = host.Items(Record(assemblyPart.Get()));
  EXPECT_EQ(WorkPoints(items), std::vector<std::string>{"WorkPoint:APNT0: 10 20 30"});
  // Exactly one item is added, with flag 0; items holds more than work points, so this checks that
  // nothing else was added.
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->flag, 0);
}

// Each point is sent as six numbers, its coordinates in the root followed by its own part
// coordinates. For example, shifted by (10, 0, 0), PNT0 (1, 2, 3) becomes 11 2 3 1 2 3.
TEST_F(WorkPointsTest, AComponentsPointsArePlacedInTheRootAndKeptInTheirPart) {
  sim::Model& part = BuildPointedPart(u"bolt");
  plugIn->SetVisitModel(part.Handle());
  struct Case {
    std::string what;
    ProMatrix placement;
    std::vector<std::string> sent;
  };
  const Case cases[] = {
      {"shifted", {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {10, 0, 0, 1}},
       {"WorkPoint:PNT0: 11 2 3 1 2 3 @0", "WorkPoint:PNT1: 14 5 6 4 5 6 @0", "WorkPoint:PNT2: 17 8 9 7 8 9 @0"}},
      // A quarter turn about z, then moved by (100, 0, 0): (x, y) -> (100 - y, x).
      {"turned", {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {100, 0, 0, 1}},
       {"WorkPoint:PNT0: 98 1 3 1 2 3 @0", "WorkPoint:PNT1: 95 4 6 4 5 6 @0", "WorkPoint:PNT2: 92 7 9 7 8 9 @0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ComPtr<HostPart> component = NewGeometryPart();
    ComPtr<HostMatrix4> matrix;
    // The expected root coordinates follow c.placement, so this transform must be built for the
    // component before the visit.
    ASSERT_EQ(CreateHostTransform(component.Get(), c.placement, part.Handle(), 2, matrix.Put(), plugIn.Get(), false), 0);
    // The point target decides which host part takes the points; without one the visit gives
    // nothing, as the next test shows.
    plugIn->SetPointTarget(component.Get());
    ComponentWalkRecord record;
    record.plugIn = plugIn.Get();
    EXPECT_EQ(VisitDatumPointFeatures(part.Handle(), &record), PRO_TK_NO_ERROR);
    EXPECT_EQ(WorkPoints(host.NamedSelections(Record(component.Get()))), c.sent);
  }
}

TEST_F(WorkPointsTest, AComponentsPointsNeedAPointTarget) {
  sim::Model& part = BuildPointedPart(u"bolt");
  plugIn->SetVisitModel(part.Handle());
  plugIn->SetPointTarget(nullptr);
  ComponentWalkRecord record;
  record.plugIn = plugIn.Get();
  // With no target the visit returns PRO_TK_CONTINUE rather than an error.
  EXPECT_EQ(VisitDatumPointFeatures(part.Handle(), &record), PRO_TK_CONTINUE);
}

class AssemblyWorkPointsTest : public AssemblyTest {
 protected:
  // top, with the datum point APNT0 of its own, holds pointed (with PNT0 at
  // (1, 2, 3)) moved by (1, 2, 3), and sub, turned a quarter about z and
  // moved 10 in x, which holds pointed raised 5.
  sim::Model& Tree() {
    sim::ModelBuilder::Part(u"pointed")
        .Feature(u"BLOCK", sim::kFeatureProtrusion, sim::FeatureBox({{0, 0, 0}, 10, 6, 4, false}))
        .Feature(u"PNT", PRO_FEAT_DATUM_POINT, sim::FeatureDatumPoints({{u"PNT0", {1, 2, 3}}}))
        .Build();
    sim::Model& sub = sim::ModelBuilder::Assembly(u"sub")
                          .Component(u"pointed", PRO_MDL_PART, sim::Placement::Translation(0, 0, 5))
                          .Build();
    sim::Model& top = sim::ModelBuilder::Assembly(u"top")
                          .Feature(u"APNT", PRO_FEAT_DATUM_POINT, sim::FeatureDatumPoints({{u"APNT0", {10, 20, 30}}}))
                          .Component(u"pointed", PRO_MDL_PART, sim::Placement::Translation(1, 2, 3))
                          .Component(u"sub", PRO_MDL_ASSEMBLY, sim::Placement::RotationZ(kQuarter, 10, 0, 0))
                          .Build();
    // first_ and nested_ are component id paths from top; Key turns them into the saved part names
    // looked up below.
    first_ = {top.FindFeature(u"pointed")->id};
    nested_ = {top.FindFeature(u"sub")->id, sub.FindFeature(u"pointed")->id};
    return top;
  }
  std::vector<int> first_, nested_;
};

// In every geometry mode the root's point reaches the assembly's host part,
// also at parameter level 0; in mode 0 each component's point reaches its
// own host part, placed in the root: (1, 2, 3) moved by (1, 2, 3), and
// raised 5 to (1, 2, 8) in sub, then turned a quarter and moved 10 in x.
TEST_F(AssemblyWorkPointsTest, EachModelsPointsReachTheHostPartThatCarriesIt) {
  // All eight combinations of mode, level and parameter transfer run on a fresh session and tree,
  // so no case sees another case's saved parts.
  for (const int mode : {0, 3}) {
    for (const int level : {0, 1}) {
      for (const bool transferParameters : {false, true}) {
        SCOPED_TRACE("geometry mode " + std::to_string(mode) + ", level " + std::to_string(level) +
                     (transferParameters ? ", parameters" : ""));
        sim::Session::Reset();
        sim::Model& top = Tree();
        simhost::SettingsValues settings = Settings(mode, transferParameters);
        settings.transferWorkPoints = 1;
        settings.parameterLevel = level;
        ASSERT_EQ(Transfer(top, settings), S_OK);
        const simhost::PartRecord* assembly = SavedPart(u"top.asm");
        ASSERT_NE(assembly, nullptr);
        EXPECT_EQ(WorkPoints(host.Items(*assembly)), std::vector<std::string>{"WorkPoint:APNT0: 10 20 30"});
        const struct {
          std::vector<int> ids;
          const char* placed;
        } components[] = {{first_, "WorkPoint:PNT0: 2 4 6 1 2 3 @0"}, {nested_, "WorkPoint:PNT0: 8 1 8 1 2 3 @0"}};
        for (const auto& component : components) {
          const simhost::PartRecord* part = SavedPart(Key(u"pointed", component.ids));
          ASSERT_NE(part, nullptr);
          // In mode 3 the component parts exist but receive no points.
          EXPECT_EQ(WorkPoints(host.NamedSelections(*part)),
                    mode == 0 ? std::vector<std::string>{component.placed} : std::vector<std::string>{});
        }
        // No other part takes a point.
        for (const simhost::PartRecord* part : SavedParts()) {
          if (part == assembly || part->name == Key(u"pointed", first_) || part->name == Key(u"pointed", nested_))
            continue;
          EXPECT_TRUE(WorkPoints(host.Items(*part)).empty()) << platform::ToUtf8(part->name.value_or(u""));
          EXPECT_TRUE(WorkPoints(host.NamedSelections(*part)).empty()) << platform::ToUtf8(part->name.value_or(u""));
        }
      }
    }
  }
}

}  // namespace
