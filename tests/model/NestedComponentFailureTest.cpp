// A component that fails deep inside sub-assemblies is left out with the
// warning that names it, as one at the root is; the parts beside it and
// the levels above it keep their host parts, names and placements.
#include "AssemblyFixture.h"
#include "sim/creo/FeatureQuilt.h"

namespace {

using Type = simhost::EventRecord::Type;

class NestedComponentFailureTest : public AssemblyTest {
 protected:
  // top holds outer (moved 10 in x), then p3; outer holds inner (raised 5),
  // which holds deep and then other (moved 20 in y). With a quilt, inner
  // has geometry of its own.
  sim::Model& Tree(bool innerQuilt) {
    BoxPart(u"deep");
    BoxPart(u"other");
    BoxPart(u"p3");
    sim::ModelBuilder inner = sim::ModelBuilder::Assembly(u"inner");
    if (innerQuilt)
      inner.Feature(u"SKIN", sim::kFeatureSurface,
                    sim::FeatureSheet({.profile = {{0, 10, 0}, {5, 10, 0}, {5, 15, 0}}, .depth = 2}));
    sim::Model& innerModel = inner.Component(u"deep", PRO_MDL_PART)
                                 .Component(u"other", PRO_MDL_PART, sim::Placement::Translation(0, 20, 0))
                                 .Build();
    sim::Model& outer = sim::ModelBuilder::Assembly(u"outer")
                            .Component(u"inner", PRO_MDL_ASSEMBLY, sim::Placement::Translation(0, 0, 5))
                            .Build();
    sim::Model& top = sim::ModelBuilder::Assembly(u"top")
                          .Component(u"outer", PRO_MDL_ASSEMBLY, sim::Placement::Translation(10, 0, 0))
                          .Component(u"p3", PRO_MDL_PART)
                          .Build();
    const int o = top.FindFeature(u"outer")->id, i = outer.FindFeature(u"inner")->id;
    paths_ = {{u"inner", {o, i}},
              {u"deep", {o, i, innerModel.FindFeature(u"deep")->id}},
              {u"other", {o, i, innerModel.FindFeature(u"other")->id}},
              {u"p3", {top.FindFeature(u"p3")->id}}};
    return top;
  }
  std::map<std::u16string, std::vector<int>> paths_;
};

// The first key the transfer sends is the failing component's: deep's, or
// with a quilt of its own inner's (whose parts then still land).
TEST_F(NestedComponentFailureTest, ANestedComponentThatFailsIsNamedInTheWarning) {
  for (const bool innerQuilt : {false, true}) {
    const char* failing = innerQuilt ? "inner" : "deep";
    SCOPED_TRACE(failing);
    sim::Session::Reset();
    sim::Model& top = Tree(innerQuilt);
    ClearEvents();
    hostFaults().FailOnce("HostEntity::SetReference", hostFaults().Calls("HostEntity::SetReference") + 1);
    simhost::SettingsValues settings = Settings(0);
    settings.transferSurfaceBodies = 1;
    settings.mixedBodyChoice = 5;  // solids and sheets
    ASSERT_EQ(Transfer(top, settings), S_OK);
    hostFaults().Clear();
    EXPECT_EQ(Events(Type::Warning), std::vector<std::string>{SkipWarning(failing)});
    for (const auto& [model, ids] : paths_) {
      const simhost::PartRecord* part = SavedPart(Key(model, ids));
      if (platform::ToUtf8(model) == failing || (model == u"inner" && !innerQuilt)) {
        EXPECT_EQ(part, nullptr) << platform::ToUtf8(model);
        continue;
      }
      ASSERT_NE(part, nullptr) << platform::ToUtf8(model);
      EXPECT_TRUE(SameTransform(Elements(*part), ExpectedTransform(top, ids))) << platform::ToUtf8(model);
    }
    // The containers of both levels stay: each holds a part.
    EXPECT_NE(SavedPart(MakeComponentEntry(u"outer", {paths_[u"inner"][0]})), nullptr);
    EXPECT_NE(SavedPart(MakeComponentEntry(u"inner", paths_[u"inner"])), nullptr);
  }
}

}  // namespace
