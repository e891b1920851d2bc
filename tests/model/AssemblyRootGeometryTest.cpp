// The root assembly's own geometry (its solid, quilts and datum curves) in
// the part of its own under the assembly's host part: what it carries in
// each geometry mode, its layer names, and a root whose geometry can't be
// sent whole.
#include <map>

#include "AssemblyFixture.h"
#include "sim/creo/FeatureQuilt.h"
#include "sim/creo/FeatureSolid.h"
#include "tests/common/RunningNumbers.h"
#include "transfer/HostEntityKind.h"

namespace {

using Type = simhost::EventRecord::Type;

class AssemblyRootGeometryTest : public AssemblyTest {
 protected:
  // top: a block and a quilt of its own, both on the shown layer OWN, and
  // the part bolt raised 20.
  sim::Model& RootWithBodies() {
    BoxPart(u"bolt");
    sim::Model& top =
        sim::ModelBuilder::Assembly(u"top")
            .Feature(u"BLOCK", sim::kFeatureProtrusion, sim::FeatureBox({{0, 0, 0}, 10, 6, 4, false}))
            .Feature(u"SKIN", sim::kFeatureSurface,
                     sim::FeatureSheet({.profile = {{0, 10, 0}, {5, 10, 0}, {5, 15, 0}}, .depth = 2}))
            .Component(u"bolt", PRO_MDL_PART, sim::Placement::Translation(0, 0, 20))
            .Layer(u"OWN", PRO_LAYER_DISPLAY_SHOWN, {sim::LayerRef::Feature(u"BLOCK"), sim::LayerRef::Feature(u"SKIN")})
            .Build();
    bolt_ = top.FindFeature(u"bolt")->id;
    return top;
  }
  static simhost::SettingsValues Bodies(int mode) {
    simhost::SettingsValues settings = Settings(mode);
    settings.transferSurfaceBodies = 1;
    settings.mixedBodyChoice = 5;  // solids and sheets
    return settings;
  }
  // The kinds of the faces of every body of the part, by kind.
  std::map<int, int> FaceKinds(const simhost::PartRecord& part) const {
    std::map<int, int> kinds;
    for (const int body : host.Bodies(part))
      for (const simhost::FaceTopology& face : host.Topology(body).faces) ++kinds[host.Entity(face.id).kind];
    return kinds;
  }
  int bolt_ = 0;
};

// In geometry mode 1 the root's own bodies are exact while its components
// are faceted; in mode 2 the root's geometry is one faceted face like any
// part's. Either way the part is the root's, placed by the identity.
TEST_F(AssemblyRootGeometryTest, TheRootsOwnGeometryInTheFacetModes) {
  using namespace entity_kind;
  const struct {
    int mode;
    std::size_t bodies;
    std::map<int, int> rootFaces;
    std::size_t bodyNames;
  } cases[] = {{1, 2, {{kPlane, 8}}, 1}, {2, 1, {{kFacetedFace, 1}}, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE("geometry mode " + std::to_string(c.mode));
    sim::Session::Reset();
    ASSERT_EQ(Transfer(RootWithBodies(), Bodies(c.mode)), S_OK);
    const simhost::PartRecord* own = SavedPart(u"top");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->made, simhost::PartRecord::Made::AttachGeometry);
    EXPECT_EQ(own->parent, SavedPart(u"top.asm")->id);
    EXPECT_TRUE(SameTransform(Elements(*own), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(own->unitSystems, std::vector<int>{2});
    EXPECT_EQ(host.Bodies(*own).size(), c.bodies);
    EXPECT_EQ(FaceKinds(*own), c.rootFaces);
    EXPECT_EQ(host.NamedSelections(*own).size(), c.bodyNames) << "the quilt's body name, when it is a body";
    // Nothing is sent from mass properties that were not computed.
    EXPECT_FALSE(own->volume);
    EXPECT_FALSE(own->centreOfGravity);
    EXPECT_FALSE(own->fingerprint);
    const simhost::PartRecord* bolt = SavedPart(Key(u"bolt", {bolt_}));
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(FaceKinds(*bolt).count(kFacetedFace), 1u);
    EXPECT_EQ(FaceKinds(*bolt).count(kPlane), 0u);
  }
}

// The layer names of the root's own faces reach the host once each, in every
// geometry mode (in the facet modes under the surfaces' running numbers).
TEST_F(AssemblyRootGeometryTest, EachLayerNameReachesTheRootsFacesOnce) {
  for (const int mode : {0, 1, 2}) {
    SCOPED_TRACE("geometry mode " + std::to_string(mode));
    sim::Session::Reset();
    simhost::SettingsValues settings = Bodies(mode);
    settings.layerSelections = 1;
    settings.layerKeys = u"OWN";
    sim::Model& top = RootWithBodies();
    ASSERT_EQ(Transfer(top, settings), S_OK);
    const simhost::PartRecord* own = SavedPart(u"top");
    ASSERT_NE(own, nullptr);
    std::map<std::int64_t, int> named;
    for (const simhost::ItemRecord* item : host.NamedSelections(*own))
      if (item->name == u"NamedSelection:OWN") ++named[item->entityId.value_or(0)];
    std::vector<std::int64_t> faces;
    if (mode == 2) {
      for (const auto& [surface, number] : RunningNumbers(top)) faces.push_back(static_cast<std::int32_t>(number));
      EXPECT_EQ(faces.size(), 8u) << "the block's six surfaces and the quilt's two";
    } else {
      for (const int body : host.Bodies(*own))
        for (const simhost::FaceTopology& face : host.Topology(body).faces) faces.push_back(face.id);
      EXPECT_EQ(faces.size(), 8u);
    }
    for (const std::int64_t face : faces) EXPECT_EQ(named[face], 1) << "face " << face;
  }
}

// A root whose own geometry loses an entity on the way (the host refuses its
// key, its body or its part) is left out with the warning a component gets;
// the components still reach the host and the transfer succeeds.
TEST_F(AssemblyRootGeometryTest, ARootWhoseGeometryIsLostIsLeftOutWithAWarning) {
  const struct {
    const char* what;
    int mode;
    const char* operation;
  } cases[] = {
      {"a key refused", 0, "HostEntity::SetReference"},
      {"a key refused", 1, "HostEntity::SetReference"},
      {"a key refused", 2, "HostEntity::SetReference"},
      {"the body refused", 2, "HostGeometryBuilder::CreateEntity"},
      {"the part refused", 0, "HostModel::AttachGeometry"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", geometry mode " + std::to_string(c.mode));
    sim::Session::Reset();
    sim::Model& top = RootWithBodies();
    ClearEvents();
    // The root's own geometry is the first the transfer sends.
    hostFaults().FailOnce(c.operation, hostFaults().Calls(c.operation) + 1);
    ASSERT_EQ(Transfer(top, Bodies(c.mode)), S_OK);
    hostFaults().Clear();
    EXPECT_EQ(SavedPart(u"top"), nullptr);
    const simhost::PartRecord* bolt = SavedPart(Key(u"bolt", {bolt_}));
    ASSERT_NE(bolt, nullptr);
    EXPECT_TRUE(SameTransform(Elements(*bolt), ExpectedTransform(top, {bolt_})));
    EXPECT_EQ(Events(Type::Warning), std::vector<std::string>{SkipWarning("top")});
  }
}

}  // namespace
