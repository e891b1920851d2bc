// Named selections of a part transfer: shown layers name their faces (every
// piece of a split face) and the edges of those faces, layers that are not
// shown keep their quilts and curves out of the bodies, stored selections
// and item names pass their filters in a fixed order, and the facet modes
// name their faces by running number.
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "BrepFixture.h"
#include "host/HostAssemblyPart.h"
#include "platform/TextConversion.h"
#include "sim/creo/GeomModel.h"
#include "sim/creo/ModelBuilder.h"
#include "sim/creo/Session.h"
#include "sim/creo/FeatureDatum.h"
#include "sim/creo/FeatureHole.h"
#include "sim/creo/FeatureQuilt.h"
#include "sim/creo/FeatureSolid.h"
#include "tests/common/RunningNumbers.h"

namespace {

using sim::LayerRef;
using sim::ModelBuilder;

// Alias for the display status that makes a layer shown; the tables use the Creo constant directly
// where it sits beside the other statuses.
constexpr int kShown = PRO_LAYER_DISPLAY_SHOWN;
// Passed together with the next constant as the first two arguments of Transfer; several tests
// widen the first with | 2 and pass 15 as the second.
constexpr int kSolidsAndSheets = 12;
constexpr int kKeepSolidsAndSheets = 5;

// A block bored by a hole, a sheet above it and two datum curves beside it.
ModelBuilder Layered() {
  // Each call builds a new builder, so callers can chain layers or item names onto it before Build
  // without affecting another case's part.
  ModelBuilder part = ModelBuilder::Part(u"LAYERED");
  part.Feature(u"BLOCK", sim::kFeatureProtrusion,
               sim::FeatureBox({.corner = {0, 0, 0}, .length = 40.0, .width = 20.0, .height = 10.0}))
      .Feature(u"HOLE", sim::kFeatureHole, sim::FeatureHole({.entry = {10, 10, 10}, .diameter = 4.0, .depth = 10.0}))
      .Feature(u"SHEET", sim::kFeatureSurface,
               sim::FeatureSheet({.profile = {{0, 0, 30}, {40, 0, 30}}, .direction = {0, 1, 0}, .depth = 20.0}))
      .Feature(u"TRACE", sim::kFeatureDatumCurve, sim::FeatureDatumPolyline({{0, -5, 0}, {40, -5, 0}, {40, -5, 10}}))
      .Feature(u"TRACE2", sim::kFeatureDatumCurve, sim::FeatureDatumPolyline({{0, -9, 0}, {40, -9, 0}, {40, -9, 10}}));
  return part;
}

// Converts UTF-16 names to UTF-8 so they compare against the narrow string literals in the tables.
std::string Narrow(std::u16string_view text) { return platform::ToUtf8(text); }

// Adds settings, name grouping and expectation helpers to the B-rep fixture; each test calls
// Settings before it builds and uses a part.
class NamedSelectionTest : public BrepTest {
 protected:
  // Fills one SettingsValues and hands it to Initialize. The tests pass 0 or 1 for layers, items
  // and split; the key strings are the filter lists that the layer-key and item-name tests vary.
  void Settings(int layers, std::u16string layerKeys, int items = 0, std::u16string itemKeys = u"", int split = 0) {
    simhost::SettingsValues values;
    values.splitDisjointBodies = split;
    values.layerSelections = layers;
    values.layerKeys = std::move(layerKeys);
    values.itemNameSelections = items;
    values.itemNameKeys = std::move(itemKeys);
    Initialize(values);
  }
  // Runs the fixture's TearDown and then its SetUp, so each table case starts from a new fixture
  // rather than from what the previous case left behind.
  void Restart() {
    TearDown();
    SetUp();
  }

  // Looks the feature up by name and lists the ids of its items of the given type, in the order
  // the geometry model gives them.
  static std::vector<int> ItemsOf(sim::Model& model, std::u16string_view feature, int type) {
    return model.Geometry().ItemsOfFeature(model.FindFeature(feature)->id, type);
  }
  // The reference key of an item's entity, a part read as "PART".
  static std::string KeyOf(int id) { return "PART" + std::to_string(id); }

  // The pending names, by the reference key of the entity they name.
  std::map<std::string, std::vector<std::string>> NamesByKey() const {
    // Groups every pending name under Key of its id. An entity with several names gets them in the
    // order namedSelections holds them, which is the order the later tables expect.
    std::map<std::string, std::vector<std::string>> names;
    for (const auto& [id, name] : collector->namedSelections)
      names[Key(static_cast<int>(id))].push_back(Narrow(name.View()));
    return names;
  }
  // The names of the faces among them, by surface id.
  std::map<int, std::vector<std::string>> FaceNames(sim::Model& model) const {
    // Walks every feature's surfaces and keeps only those whose key has names, so edge entries
    // drop out. An unnamed surface has no entry at all, which lets an empty map stand for no named
    // face.
    std::map<int, std::vector<std::string>> names;
    const auto byKey = NamesByKey();
    for (const auto& feature : model.Features())
      for (int surface : model.Geometry().ItemsOfFeature(feature->id, PRO_ITEM_SURFACE))
        if (auto it = byKey.find(KeyOf(surface)); it != byKey.end()) names[surface] = it->second;
    return names;
  }
  // Every layer name given, once each.
  std::set<std::string> LayerNamesGiven() const {
    // A set: a name given to many entities counts once, so the result shows which layers named
    // anything, not how often.
    std::set<std::string> names;
    for (const auto& [id, name] : collector->namedSelections) names.insert(Narrow(name.View()));
    return names;
  }
};

// Builds the expected FaceNames map with the single name on each surface; an empty list gives an
// empty map.
std::map<int, std::vector<std::string>> Each(const std::vector<int>& surfaces, const std::string& name) {
  std::map<int, std::vector<std::string>> names;
  for (int surface : surfaces) names[surface] = {name};
  return names;
}

// Appends b and sorts. Duplicates are kept, so {5, 3} joined with {4} gives {3, 4, 5}.
std::vector<int> Joined(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  std::sort(a.begin(), a.end());
  return a;
}

// Layer L holds the sheet and the hole. Only a shown layer names their faces, and the quilt is
// kept out only for the hidden status and the unknown status 0; the default status sends it
// unnamed.
TEST_F(NamedSelectionTest, OnlyShownLayersNameTheirFacesAndOnlyHiddenOnesKeepTheirQuiltsOut) {
  struct Case {
    const char* name;
    int display;
    bool named;
    bool quiltSent;
  };
  const Case cases[] = {
      {"shown", PRO_LAYER_DISPLAY_SHOWN, true, true},
      {"shown without selections", PRO_LAYER_DISPLAY_DEFAULT, false, true},
      {"hidden", PRO_LAYER_DISPLAY_HIDDEN, false, false},
      {"any other status", 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Settings(1, u"L");
    sim::Model& part = Layered().Layer(u"L", c.display, {LayerRef::Feature(u"SHEET"), LayerRef::Feature(u"HOLE")}).Build();
    Use(part);
    ASSERT_EQ(Transfer(kSolidsAndSheets, kKeepSolidsAndSheets), S_OK);
    const std::vector<int> bodies = Bodies();
    // Exactly one body of the kind counted here reaches the host when the case expects the quilt
    // sent, and none otherwise.
    EXPECT_EQ(std::count_if(bodies.begin(), bodies.end(), [&](int b) { return Entity(b).kind == 16; }), c.quiltSent ? 1 : 0);
    // The sheet's quilt id is in excludedIds exactly when it is not sent.
    EXPECT_EQ(collector->excludedIds.count(ItemsOf(part, u"SHEET", PRO_ITEM_QUILT).at(0)), c.quiltSent ? 0u : 1u);
    const auto named = Joined(ItemsOf(part, u"SHEET", PRO_ITEM_SURFACE), ItemsOf(part, u"HOLE", PRO_ITEM_SURFACE));
    // The named faces are the sheet's and the hole's together, all under the prefixed layer name;
    // cases that name nothing expect an empty map.
    EXPECT_EQ(FaceNames(part), Each(c.named ? named : std::vector<int>{}, "NamedSelection:L"));
  }
}

// Layer H lists one item of each kind. The expected exclusions are the quilt, every curve of TRACE
// through its feature, TRACE2's curve and the block id given as a layer item; the point with the
// unused id 9999 adds nothing.
TEST_F(NamedSelectionTest, AHiddenLayerKeepsOutTheQuiltsAndCurvesOfEachKindOfItem) {
  sim::Model& part = Layered().Build();
  const ProMdl owner = part.Handle();
  const int block = part.FindFeature(u"BLOCK")->id;
  sim::Layer& hidden = part.AddLayer(u"H", PRO_LAYER_DISPLAY_HIDDEN);
  hidden.items = {{PRO_ITEM_QUILT, ItemsOf(part, u"SHEET", PRO_ITEM_QUILT).at(0), owner},
                  {PRO_ITEM_FEATURE, part.FindFeature(u"TRACE")->id, owner},
                  {PRO_ITEM_CURVE, ItemsOf(part, u"TRACE2", PRO_ITEM_CURVE).at(0), owner},
                  {PRO_ITEM_LAYER_ITEM, block, owner},
                  {PRO_ITEM_POINT, 9999, owner}};
  // A shown layer hides nothing.
  part.AddLayer(u"S", kShown).items = {{PRO_ITEM_FEATURE, part.FindFeature(u"SHEET")->id, owner}};
  Settings(0, u"");
  Use(part);

  std::set<int> expected{ItemsOf(part, u"SHEET", PRO_ITEM_QUILT).at(0), ItemsOf(part, u"TRACE2", PRO_ITEM_CURVE).at(0), block};
  for (int curve : ItemsOf(part, u"TRACE", PRO_ITEM_CURVE)) expected.insert(curve);
  // The exclusions are read right after Use, before any Transfer call.
  EXPECT_EQ(std::set<int>(collector->excludedIds.begin(), collector->excludedIds.end()), expected);

  // Neither the sheet nor a curve body reaches the host.
  ASSERT_EQ(Transfer(kSolidsAndSheets | 2, 15), S_OK);
  EXPECT_EQ(Made(16), 0);
  EXPECT_EQ(Made(17), 0);
  EXPECT_EQ(Made(8), 1);
}

// Each case puts one item on a shown layer and lists the features whose surfaces get the name. The
// part as a part item names the sheet as well, while as a layer item it names only the solid's
// block and hole; curves have no faces to name.
TEST_F(NamedSelectionTest, EachKindOfLayerItemNamesItsOwnFaces) {
  struct Case {
    const char* name;
    std::function<ProLayerItem(sim::Model&)> item;
    std::vector<std::u16string> features;  // whose surfaces are named
  };
  // Returns a factory that captures the feature name by value, so the table entry stays valid
  // after the temporary string is gone.
  const auto feature = [](std::u16string name) {
    return [name](sim::Model& m) { return ProLayerItem{PRO_ITEM_FEATURE, m.FindFeature(name)->id, m.Handle()}; };
  };
  const Case cases[] = {
      {"a quilt", [](sim::Model& m) { return ProLayerItem{PRO_ITEM_QUILT, ItemsOf(m, u"SHEET", PRO_ITEM_QUILT).at(0), m.Handle()}; },
       {u"SHEET"}},
      {"the part itself", [](sim::Model& m) { return ProLayerItem{PRO_ITEM_PART, m.Id(), m.Handle()}; },
       {u"BLOCK", u"HOLE", u"SHEET"}},
      {"the part as a layer item: its solid only",
       [](sim::Model& m) { return ProLayerItem{PRO_ITEM_LAYER_ITEM, m.Id(), m.Handle()}; }, {u"BLOCK", u"HOLE"}},
      {"a feature", feature(u"BLOCK"), {u"BLOCK"}},
      {"a datum curve's feature", feature(u"TRACE"), {}},
      {"a curve", [](sim::Model& m) { return ProLayerItem{PRO_ITEM_CURVE, ItemsOf(m, u"TRACE2", PRO_ITEM_CURVE).at(0), m.Handle()}; },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Settings(1, u"L");
    sim::Model& part = Layered().Build();
    // The item is made from the built part because its ids exist only once Build has run.
    part.AddLayer(u"L", kShown).items = {c.item(part)};
    Use(part);
    ASSERT_EQ(Transfer(kSolidsAndSheets | 2, 15), S_OK);
    std::vector<int> named;
    // Accumulates the expected surfaces over every feature the case lists; a case with no features
    // expects no named face.
    for (const std::u16string& f : c.features) named = Joined(named, ItemsOf(part, f, PRO_ITEM_SURFACE));
    EXPECT_EQ(FaceNames(part), Each(named, "NamedSelection:L"));
  }
}

// The hole's two halves are named. Every edge of their loops must be named once for each named
// face that it borders.
TEST_F(NamedSelectionTest, ANamedFaceNamesEveryEdgeOfItsContoursOncePerFace) {
  Settings(1, u"L");
  sim::Model& part = Layered().Layer(u"L", kShown, {LayerRef::Feature(u"HOLE")}).Build();
  Use(part);
  ASSERT_EQ(Transfer(), S_OK);
  const auto byKey = NamesByKey();
  std::set<std::string> faceKeys;
  for (int surface : ItemsOf(part, u"HOLE", PRO_ITEM_SURFACE)) faceKeys.insert(KeyOf(surface));

  // How often each edge borders a named face, read from the host's loops.
  std::map<int, int> borders;
  int namedFaces = 0;
  // Counts, from the first body's face loops, how many named faces each edge borders. An edge
  // shared by both halves counts 2.
  for (const simhost::FaceTopology& face : Topology(Bodies().at(0)).faces) {
    if (!faceKeys.count(Key(face.id))) continue;
    ++namedFaces;
    for (const simhost::LoopTopology& loop : face.loops)
      for (int edge : loop.edges) ++borders[edge];
  }
  ASSERT_EQ(namedFaces, 2) << "the hole's two halves";
  std::map<int, int> named;
  for (const auto& [id, name] : collector->namedSelections) {
    EXPECT_EQ(Narrow(name.View()), "NamedSelection:L");
    // An entry whose key is not one of the hole's faces is an edge; its raw id is counted so it
    // can be compared with the loop edge ids.
    if (!faceKeys.count(Key(static_cast<int>(id)))) ++named[static_cast<int>(id)];
  }
  // Equal maps mean every border edge is named, and named exactly as many times as it borders a
  // named face.
  EXPECT_EQ(named, borders);
  EXPECT_TRUE(std::any_of(borders.begin(), borders.end(), [](auto& b) { return b.second == 2; }))
      << "the halves share their dividing edges";
}

// The last Settings argument turns splitting on. Only the block feature is on the layer, so the
// groove's faces must stay unnamed.
TEST_F(NamedSelectionTest, EveryPieceOfASplitFaceIsNamed) {
  Settings(1, u"L", 0, u"", 1);
  sim::Model& part = brep_parts::GroovedBlock(u"G");
  part.AddLayer(u"L", kShown).items = {{PRO_ITEM_FEATURE, part.FindFeature(u"BLOCK")->id, part.Handle()}};
  Use(part);
  ASSERT_EQ(Transfer(), S_OK);

  // The block's own surfaces are on the layer, the groove's are not; the
  // block's top is split in two by the groove.
  std::set<int> named;
  // Raw ids of every named entity, compared with the host's face ids directly.
  for (const auto& [id, name] : collector->namedSelections) named.insert(static_cast<int>(id));
  std::set<std::string> unnamed;
  int namedFaces = 0;
  for (const simhost::FaceTopology& face : Topology(Bodies().at(0)).faces) {
    if (named.count(face.id))
      ++namedFaces;
    else
      unnamed.insert(Key(face.id));
  }
  std::set<std::string> groove;
  for (int surface : ItemsOf(part, u"GROOVE", PRO_ITEM_SURFACE)) groove.insert(KeyOf(surface));
  EXPECT_EQ(unnamed, groove);
  // Both pieces of the split top carry the name. With six block surfaces, for example, seven faces
  // are expected.
  EXPECT_EQ(namedFaces, static_cast<int>(ItemsOf(part, u"BLOCK", PRO_ITEM_SURFACE).size()) + 1);
}

// Keys are separated by ';' and a leading '-' drops the layers that match. The lower-case key
// "tmp" selecting only TMP_A shows that case does not matter.
TEST_F(NamedSelectionTest, TheLayerKeysChooseTheLayers) {
  struct Case {
    std::u16string keys;
    std::set<std::string> given;
  };
  const Case cases[] = {
      {u"", {}},  // an empty key list names no layer
      {u"Lay", {"NamedSelection:A", "NamedSelection:TMP_A"}},  // "Layer" itself: every shown layer
      {u"-TMP", {"NamedSelection:A"}},
      {u"tmp", {"NamedSelection:TMP_A"}},
      {u"A;-TMP", {"NamedSelection:A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.keys));
    Restart();
    Settings(1, c.keys);
    Use(Layered()
            .Layer(u"A", kShown, {LayerRef::Feature(u"BLOCK")})
            .Layer(u"TMP_A", kShown, {LayerRef::Feature(u"HOLE")})
            .Build());
    ASSERT_EQ(Transfer(), S_OK);
    EXPECT_EQ(LayerNamesGiven(), c.given);
  }
}

// Block surface 0 has the item name F1 and the stored selection FLANGE, and surface 1 has the item
// name TMP_1. Within one face, the stored selection comes first, then the plain item name, then
// the prefixed item name.
TEST_F(NamedSelectionTest, StoredSelectionsAndItemNamesPassTheirFiltersInOrder) {
  struct Case {
    const char* name;
    int layers;
    std::u16string layerKeys;
    int items;
    std::u16string itemKeys;
    std::vector<std::string> flange;  // the names of the face named F1 and stored as FLANGE
    std::vector<std::string> other;   // of the face named TMP_1
  };
  const Case cases[] = {
      {"both settings, empty filters", 1, u"", 1, u"",
       {"NamedSelection:FLANGE", "F1", "NamedSelection:F1"}, {"TMP_1", "NamedSelection:TMP_1"}},
      {"item names only", 0, u"", 1, u"", {"F1"}, {"TMP_1"}},
      {"stored selections and prefixed names only", 1, u"", 0, u"",
       {"NamedSelection:FLANGE", "NamedSelection:F1"}, {"NamedSelection:TMP_1"}},
      {"item names but not TMP", 0, u"", 1, u"-TMP", {"F1"}, {}},
      {"the layer keys screen stored and prefixed names", 1, u"F", 0, u"",
       {"NamedSelection:FLANGE", "NamedSelection:F1"}, {}},
      {"neither", 0, u"", 0, u"", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Settings(c.layers, c.layerKeys, c.items, c.itemKeys);
    // Item names are given by a feature's surface index: 0 and 1 here become the flange and other
    // ids read below.
    sim::Model& part = Layered().ItemName(u"BLOCK", PRO_ITEM_SURFACE, 0, u"F1").ItemName(u"BLOCK", PRO_ITEM_SURFACE, 1, u"TMP_1").Build();
    const int flange = ItemsOf(part, u"BLOCK", PRO_ITEM_SURFACE).at(0);
    const int other = ItemsOf(part, u"BLOCK", PRO_ITEM_SURFACE).at(1);
    // The stored key is the surface id in decimal followed by ":PART", the name Use gives the
    // part. The WEB entry's ":OTHER" suffix matches no part being transferred.
    plugIn->GetNamedSelections()->emplace(std::u16string(platform::ToUtf16(std::to_string(flange))) + u":PART", u"FLANGE");
    // Another instance's selection names nothing here.
    plugIn->GetNamedSelections()->emplace(std::u16string(platform::ToUtf16(std::to_string(other))) + u":OTHER", u"WEB");
    Use(part);
    ASSERT_EQ(Transfer(), S_OK);
    std::map<int, std::vector<std::string>> expected;
    // A case with an empty list expects no entry for that face at all, not an empty one.
    if (!c.flange.empty()) expected[flange] = c.flange;
    if (!c.other.empty()) expected[other] = c.other;
    EXPECT_EQ(FaceNames(part), expected);
  }
}

// With both settings at 0, no layer is visited, nothing is named, and AssignNamedSelections
// returns false without reading any model item.
TEST_F(NamedSelectionTest, WithBothSettingsOffNoNameIsLookedFor) {
  Settings(0, u"");
  sim::Model& part =
      Layered().Layer(u"L", kShown, {LayerRef::Feature(u"BLOCK")}).ItemName(u"BLOCK", PRO_ITEM_SURFACE, 0, u"F1").Build();
  Use(part);
  ASSERT_EQ(Transfer(kSolidsAndSheets | 2, 15), S_OK);
  EXPECT_TRUE(collector->namedSelections.empty());
  EXPECT_EQ(CreoFaults().CallCount("ProMdlLayerVisit"), 0);
  // A snapshot of the read count, taken before the direct call so that only that call's reads are
  // compared.
  const int reads = CreoFaults().CallCount("ProModelitemInit");
  EXPECT_FALSE(collector->AssignNamedSelections(1, ItemsOf(part, u"BLOCK", PRO_ITEM_SURFACE).at(0), PRO_ITEM_SURFACE));
  EXPECT_EQ(CreoFaults().CallCount("ProModelitemInit"), reads);
}

// Each case runs two transfers: one that fails every layer visit, to count the calls of the
// function made outside the walk, and one that fails the call at that count plus k.
TEST_F(NamedSelectionTest, AFailureInTheLayerWalkSkipsOnlyWhatItConcerns) {
  // Layer A holds the block, layer B the hole. Each case fails the k-th call
  // of the function within the layer walk.
  struct Case {
    const char* function;
    int k;
    bool bNamed;  // the hole's faces still get B
  };
  const Case cases[] = {
      {"ProLayerDisplaystatusGet", 1, true}, {"ProModelitemNameGet", 1, true},
      {"ProModelitemNameGet", 2, false},  // B's name: never A's name on B's items
      {"ProLayerItemsGet", 1, true},         {"ProFeatureInit", 1, true},
      {"ProFeatureGeomitemVisit", 1, true},  {"ProGeomitemToSurface", 1, true},
      {"ProSurfaceIdGet", 1, true},          {"ProSurfaceContourVisit", 1, true},
      {"ProContourEdgeVisit", 1, true},      {"ProEdgeIdGet", 1, true},
  };
  // Returns the model's address because a lambda with a deduced return type would copy a reference
  // result instead of keeping the caller on the model Build made.
  const auto build = [] {
    return &Layered()
                .Layer(u"A", kShown, {LayerRef::Feature(u"BLOCK")})
                .Layer(u"B", kShown, {LayerRef::Feature(u"HOLE")})
                .Build();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.function) + " #" + std::to_string(c.k));
    // The calls before the layer walk, counted on a transfer whose walk fails at once.
    Restart();
    Settings(1, u"A;B");
    sim::Model& counted = *build();
    // Calls made while building the part are taken off, so before counts only the first transfer's
    // calls.
    const int start = CreoFaults().CallCount(c.function);
    CreoFaults().FailFrom("ProMdlLayerVisit", PRO_TK_GENERAL_ERROR);
    Use(counted);
    ASSERT_EQ(Transfer(), S_OK);
    ASSERT_TRUE(collector->namedSelections.empty());
    const int before = CreoFaults().CallCount(c.function) - start;

    Restart();
    Settings(1, u"A;B");
    sim::Model& part = *build();
    // For example, with 3 calls before the walk and k equal to 1, the fourth call fails, which is
    // the first one inside the walk.
    CreoFaults().FailOnce(c.function, PRO_TK_GENERAL_ERROR, before + c.k);
    Use(part);
    ASSERT_EQ(Transfer(), S_OK);
    const auto faces = FaceNames(part);
    for (int surface : ItemsOf(part, u"HOLE", PRO_ITEM_SURFACE)) {
      const auto it = faces.find(surface);
      // A hole face with no entry counts as having no names.
      EXPECT_EQ(it == faces.end() ? std::vector<std::string>{} : it->second,
                c.bNamed ? std::vector<std::string>{"NamedSelection:B"} : std::vector<std::string>{});
    }
    for (const auto& [surface, names] : faces)
      for (const std::string& name : names)
        EXPECT_TRUE(name == "NamedSelection:A" || name == "NamedSelection:B") << name;
    // A block face may be left unnamed by a failure, but whenever it is named, the name must be A
    // alone.
    for (int surface : ItemsOf(part, u"BLOCK", PRO_ITEM_SURFACE))
      if (faces.count(surface)) {
        EXPECT_EQ(faces.at(surface), std::vector<std::string>{"NamedSelection:A"});
      }
  }
}

TEST_F(NamedSelectionTest, TheFacetModesNameTheSameRunningNumbers) {
  // In the facet modes a surface's face is known by its running number;
  // both modes number the surfaces alike and name the same numbers.
  std::map<int, std::set<std::uint32_t>> numbersByMode;
  // Mode 1 goes through TransferFacetedSurfaces and mode 2 through TransferFacetedPart, with the
  // same settings and the same part.
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    Restart();
    Settings(1, u"L", 1, u"");
    sim::Model& part =
        Layered().Layer(u"L", kShown, {LayerRef::Feature(u"HOLE")}).ItemName(u"HOLE", PRO_ITEM_SURFACE, 0, u"BORE").Build();
    Use(part);
    collector->SetTransferOption(mode);
    ASSERT_EQ(mode == 1 ? collector->TransferFacetedSurfaces(builder.Get(), 8, 1, 1)
                        : collector->TransferFacetedPart(builder.Get(), 8, 1, 1),
              S_OK);
    const std::vector<int> hole = ItemsOf(part, u"HOLE", PRO_ITEM_SURFACE);
    std::map<std::uint32_t, std::vector<std::string>> faces;
    for (const auto& [id, name] : collector->namedSelections)
      if (id & 0x80000000u) faces[id].push_back(Narrow(name.View()));
    std::map<std::uint32_t, std::vector<std::string>> expected;
    // Maps each surface id to the running number the facet modes give its face.
    const std::map<int, std::uint32_t> numbers = RunningNumbers(part);
    for (int surface : hole) {
      ASSERT_TRUE(numbers.count(surface));
      const std::uint32_t number = numbers.at(surface);
      // The first hole face also carries its item name BORE, which comes before the layer name.
      expected[number] = surface == hole[0] ? std::vector<std::string>{"BORE", "NamedSelection:L"}
                                            : std::vector<std::string>{"NamedSelection:L"};
      numbersByMode[mode].insert(number);
    }
    EXPECT_EQ(faces, expected);
    // Mode 1 sends the faces' edges, which the layer names as well.
    const bool edgesNamed = std::any_of(collector->namedSelections.begin(), collector->namedSelections.end(),
                                        [](const auto& entry) { return (entry.first & 0x80000000u) == 0; });
    EXPECT_EQ(edgesNamed, mode == 1);
  }
  // Both modes must name the very same set of running numbers.
  EXPECT_EQ(numbersByMode[1], numbersByMode[2]);
}

// Names are inserted out of order, including two for id 3. Sorted by unsigned id they go out A1,
// A2, B, C and D; the third call fails, so B is the one lost and the other four arrive.
TEST_F(NamedSelectionTest, ThePartReceivesEveryNameInTheOrderOfItsUnsignedIdAndTheListEmpties) {
  Settings(1, u"");
  HostModel* model = plugIn->GetHostModel();
  ComPtr<HostAssemblyPart> created;
  ComPtr<HostPart> part;
  ASSERT_EQ(model->CreatePart(created.Put()), S_OK);
  ASSERT_EQ(model->AttachGeometry(created.Get(), builder.Get(), part.Put()), S_OK);
  // Ids with the top bit set (the facet modes' numbers) come after the others.
  collector->namedSelections.emplace(0x80000002u, BstrHolder(u"D"));
  collector->namedSelections.emplace(7u, BstrHolder(u"B"));
  collector->namedSelections.emplace(0x80000001u, BstrHolder(u"C"));
  collector->namedSelections.emplace(3u, BstrHolder(u"A1"));
  collector->namedSelections.emplace(3u, BstrHolder(u"A2"));
  // The host refuses one; only that one is lost.
  host.Faults().FailOnce("HostPart::AddNamedSelection", 3);

  EXPECT_EQ(collector->WriteNamedSelections(part.Get()), S_OK);
  // The list is emptied even though one add failed, and the write still returns S_OK.
  EXPECT_TRUE(collector->namedSelections.empty());
  std::vector<std::pair<std::string, std::uint32_t>> received;
  // The last recorded part is the one attached above.
  for (const simhost::ItemRecord* item : host.NamedSelections(*host.Data().parts.rbegin())) {
    EXPECT_EQ(item->kind, 0);
    // An entry with no entity id reads as 0.
    received.emplace_back(Narrow(item->name), static_cast<std::uint32_t>(item->entityId.value_or(0)));
  }
  EXPECT_EQ(received, (std::vector<std::pair<std::string, std::uint32_t>>{
                          {"A1", 3u}, {"A2", 3u}, {"C", 0x80000001u}, {"D", 0x80000002u}}));
  // Nothing pending: nothing sent.
  EXPECT_EQ(collector->WriteNamedSelections(part.Get()), S_OK);
  // A second write with nothing pending adds nothing: the count stays at four.
  EXPECT_EQ(host.NamedSelections(*host.Data().parts.rbegin()).size(), 4u);
}

}  // namespace
