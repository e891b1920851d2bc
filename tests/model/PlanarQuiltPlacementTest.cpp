// The 2-D transfer of an assembly: a component's quilt surfaces are judged
// where the component places them, in the assembly's plane z = 0, not in the
// plane of the part's own coordinates.
#include <functional>

#include "AssemblyFixture.h"
#include "sim/creo/FeatureQuilt.h"

namespace {

using Type = simhost::EventRecord::Type;

// A 100 x 100 sheet, flat at the height, or upright in the plane y = 0.
sim::Model& Sheet(std::u16string name, double z, bool upright = false) {
  const sim::FeatureSheetRecipe recipe =
      upright ? sim::FeatureSheetRecipe{.profile = {{0, 0, 0}, {100, 0, 0}}, .direction = {0, 0, 1}, .depth = 100.0}
              : sim::FeatureSheetRecipe{.profile = {{0, 0, z}, {100, 0, z}}, .direction = {0, 1, 0}, .depth = 100.0};
  return sim::ModelBuilder::Part(std::move(name)).Feature(u"SHEET", sim::kFeatureSurface, sim::FeatureSheet(recipe)).Build();
}

// Turned a quarter about x: the part's y axis becomes the root's z axis, so
// an upright sheet lies flat and a flat one stands up.
sim::Placement QuarterAboutX() { return sim::Placement::Frame({1, 0, 0}, {0, 0, 1}, {0, 0, 0}); }

class PlanarQuiltPlacementTest : public AssemblyTest {
 protected:
  struct Component {
    std::u16string name;
    double z = 0;  // the sheet's height in its part
    bool upright = false;
    sim::Placement placement{};
    bool sent = false;  // whether its sheet lies in the assembly's plane
  };

  // An assembly of the sheets, each placed as given.
  sim::Model& Assembly(const std::vector<Component>& components) {
    sim::ModelBuilder top = sim::ModelBuilder::Assembly(u"top");
    for (const Component& c : components) {
      Sheet(c.name, c.z, c.upright);
      top.Component(c.name, PRO_MDL_PART, c.placement);
    }
    sim::Model& built = top.Build();
    keys_.clear();
    for (const Component& c : components) keys_.push_back(Key(c.name, {built.FindFeature(c.name)->id}));
    return built;
  }

  static simhost::SettingsValues Flat() {
    simhost::SettingsValues settings = Settings(0);
    settings.transferSurfaceBodies = 1;
    settings.analysis2D = 1;
    return settings;
  }

  // The sheet bodies the component's host part carries; none without a part.
  std::size_t SheetBodies(std::size_t component) const {
    const simhost::PartRecord* part = SavedPart(keys_.at(component));
    if (!part) return 0;
    std::size_t sheets = 0;
    for (const int body : host.Bodies(*part)) sheets += host.Entity(body).kind == 16 ? 1 : 0;
    return sheets;
  }

  std::vector<std::u16string> keys_;
};

// Each case: one sheet in the assembly's plane and others out of it once
// placed, whatever their heights in their own parts.
TEST_F(PlanarQuiltPlacementTest, AComponentsSheetIsJudgedWhereItIsPlaced) {
  struct Case {
    const char* what;
    std::vector<Component> components;
    bool noOutline = false;
  };
  const Case cases[] = {
      {"moved up and down",
       {{u"flat0", 0, false, sim::Placement::Translation(0, 0, 5), false},
        {u"flat5", 5, false, sim::Placement::Translation(0, 0, -5), true},
        // The outline's diagonal of 141 allows 1.4e-3 off the plane.
        {u"close", 0, false, sim::Placement::Translation(0, 0, 5e-4), true}}},
      {"turned",
       {{u"flat", 0, false, QuarterAboutX(), false}, {u"upright", 0, true, QuarterAboutX(), true}}},
      // Without an outline only z = 0 passes, to within 1e-19.
      {"no outline",
       {{u"flat5", 5, false, sim::Placement::Translation(0, 0, -5), true},
        {u"close", 0, false, sim::Placement::Translation(0, 0, 5e-4), false}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim::Session::Reset();
    sim::Model& top = Assembly(c.components);
    if (c.noOutline) creoFaults().FailFrom("ProSolidOutlineCompute", PRO_TK_GENERAL_ERROR);
    ASSERT_EQ(Transfer(top, Flat()), S_OK);
    for (std::size_t i = 0; i < c.components.size(); ++i)
      EXPECT_EQ(SheetBodies(i), c.components[i].sent ? 1u : 0u) << platform::ToUtf8(c.components[i].name);
    EXPECT_EQ(Events(Type::Warning), std::vector<std::string>{});
  }
}

// Without the component's placement its sheet can't be judged: the component
// is left out with a warning, and the one after it is sent.
TEST_F(PlanarQuiltPlacementTest, AComponentWhosePlacementCantBeHadIsLeftOut) {
  struct Case {
    const char* what;
    std::function<void(PlanarQuiltPlacementTest&)> arm;
  };
  // Armed when the first component's builder is made: the calls that follow
  // before its sheet is sent are the plane test's.
  const Case cases[] = {
      {"no host matrix", [](PlanarQuiltPlacementTest& t) { t.FailNextHostCall("HostMatrix4::Create", E_OUTOFMEMORY); }},
      {"an outline corner the matrix can't move",
       [](PlanarQuiltPlacementTest& t) { t.FailNextHostCall("HostMatrix4::TransformPoint"); }},
      // The outline's two corners, then the surface's.
      {"a surface corner the matrix can't move",
       [](PlanarQuiltPlacementTest& t) {
         t.hostFaults().FailOnce("HostMatrix4::TransformPoint", t.hostFaults().Calls("HostMatrix4::TransformPoint") + 3);
       }},
      // The component's own placement is read first, then the plane test's.
      {"no transform into the root",
       [](PlanarQuiltPlacementTest& t) { t.creoFaults().FailOnce("ProAsmcomppathTrfGet", PRO_TK_GENERAL_ERROR, 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim::Session::Reset();
    sim::Model& top = Assembly({{u"first", 5, false, sim::Placement::Translation(0, 0, -5), true},
                                {u"second", 0, false, {}, true}});
    ClearEvents();
    ASSERT_EQ(Initialize(Flat()), S_OK);
    session().Show(top);
    hostFaults().OnCall("HostGeometryBuilder::Create", hostFaults().Calls("HostGeometryBuilder::Create") + 1,
                        [&] { c.arm(*this); });
    ASSERT_EQ(TransferCurrent(), S_OK);
    hostFaults().Clear();
    EXPECT_EQ(SavedPart(keys_[0]), nullptr);
    EXPECT_EQ(SheetBodies(1), 1u);
    EXPECT_EQ(Events(Type::Warning),
              std::vector<std::string>{"warning first: " + platform::ToUtf8(Text(u"PI_WARN_SKIP_PART"))});
  }
}

}  // namespace
