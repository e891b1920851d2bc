// Whole sessions on the sample bracket with named selections on, as the host
// runs them: its HOLES layer names exactly the faces of its three holes (the
// halves of every bore included) and its SKIN layer the skin's face, its
// named bores give their names under the item-name keys, in geometry mode 0
// on the host faces and in modes 1 and 2 on the running numbers those modes
// give the surfaces.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "PartSession.h"
#include "creo/Toolkit.h"
#include "sim/creo/GeomModel.h"
#include "sim/creo/Model.h"
#include "sim/creo/Session.h"
#include "tests/common/RunningNumbers.h"

namespace {

using nlohmann::json;

// The bracket's own host part after a session with the settings.
json RunBracket(const simhost::SettingsValues& settings) {
  HRESULT result = E_FAIL;
  json part = RunPartSession("sample:bracket", settings, false, result);
  EXPECT_EQ(result, S_OK);
  return part;
}

sim::Model& Bracket() {
  sim::Model* model = sim::Session::Get().FindModel(u"bracket", PRO_MDL_PART);
  EXPECT_NE(model, nullptr);
  return *model;
}

std::set<int> SurfacesOf(sim::Model& model, std::initializer_list<std::u16string_view> features) {
  std::set<int> ids;
  for (std::u16string_view feature : features)
    for (int id : model.Geometry().ItemsOfFeature(model.FindFeature(feature)->id, PRO_ITEM_SURFACE)) ids.insert(id);
  return ids;
}

// The entities each name was given to.
std::map<std::string, std::multiset<std::uint32_t>> EntitiesByName(const json& part) {
  std::map<std::string, std::multiset<std::uint32_t>> named;
  for (const json& selection : part["namedSelections"])
    if (selection["kind"] == 0)
      named[selection["name"]].insert(static_cast<std::uint32_t>(selection["entity"].get<std::int64_t>()));
  return named;
}

// Host face id -> the id of the surface it was made of (its key is the part
// name and the surface id).
std::map<std::uint32_t, int> FaceSurfaces(const json& part) {
  std::map<std::uint32_t, int> surfaces;
  for (const json& body : part["bodies"])
    for (const json& face : body["faces"]) {
      const std::string key = face["key"];
      surfaces[face["id"].get<std::uint32_t>()] = std::stoi(key.substr(std::string("bracket").size()));
    }
  return surfaces;
}

// The surfaces whose faces carry the name, in geometry mode 0.
std::multiset<int> NamedSurfaces(const json& part, const std::string& name) {
  const auto faces = FaceSurfaces(part);
  auto named = EntitiesByName(part);
  std::multiset<int> surfaces;
  for (std::uint32_t entity : named[name])
    if (faces.count(entity)) surfaces.insert(faces.at(entity));
  return surfaces;
}

simhost::SettingsValues BracketSettings(int geometryMode) {
  simhost::SettingsValues settings;
  settings.geometryMode = geometryMode;
  settings.transferSurfaceBodies = 1;
  settings.mixedBodyChoice = 5;  // the solid and the skin
  settings.layerSelections = 1;
  settings.layerKeys = u"HOLES;SKIN";
  settings.itemNameSelections = 1;
  settings.itemNameKeys = u"-PIN";
  return settings;
}

TEST(NamedSelectionSession, TheBracketsLayersAndNamedBoresNameTheirFaces) {
  const json part = RunBracket(BracketSettings(0));
  sim::Model& bracket = Bracket();
  const std::set<int> holes = SurfacesOf(bracket, {u"HOLE1", u"HOLE2", u"BOSS_HOLE"});
  ASSERT_EQ(holes.size(), 8u) << "a countersink and a bore of two halves each, and two more bores";
  EXPECT_EQ(NamedSurfaces(part, "NamedSelection:HOLES"), std::multiset<int>(holes.begin(), holes.end()));
  const std::set<int> skin = SurfacesOf(bracket, {u"SKIN"});
  EXPECT_EQ(NamedSurfaces(part, "NamedSelection:SKIN"), std::multiset<int>(skin.begin(), skin.end()));

  // The bores' own names, without those the item-name keys leave out; and
  // with the layer keys neither passes as a prefixed name.
  const std::vector<int> bore = bracket.Geometry().ItemsOfFeature(bracket.FindFeature(u"BOSS_HOLE")->id, PRO_ITEM_SURFACE);
  EXPECT_EQ(NamedSurfaces(part, "BORE_A"), std::multiset<int>{bore.at(0)});
  EXPECT_EQ(NamedSurfaces(part, "BORE_B"), std::multiset<int>{bore.at(1)});
  for (const auto& [name, entities] : EntitiesByName(part))
    EXPECT_TRUE(name == "NamedSelection:HOLES" || name == "NamedSelection:SKIN" || name == "BORE_A" ||
                name == "BORE_B")
        << name;
}

TEST(NamedSelectionSession, TheFacetModesNameTheSurfacesRunningNumbers) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    const json part = RunBracket(BracketSettings(mode));
    sim::Model& bracket = Bracket();
    const std::map<int, std::uint32_t> numbers = RunningNumbers(bracket);
    const auto numbered = [&](std::initializer_list<std::u16string_view> features) {
      std::multiset<std::uint32_t> expected;
      for (int surface : SurfacesOf(bracket, features)) expected.insert(numbers.at(surface));
      return expected;
    };
    const auto named = EntitiesByName(part);
    const auto faces = [&](const std::string& name) {
      std::multiset<std::uint32_t> numbersOnly;
      if (named.count(name))
        for (std::uint32_t entity : named.at(name))
          if (entity & 0x80000000u) numbersOnly.insert(entity);
      return numbersOnly;
    };
    EXPECT_EQ(faces("NamedSelection:HOLES"), numbered({u"HOLE1", u"HOLE2", u"BOSS_HOLE"}));
    EXPECT_EQ(faces("NamedSelection:SKIN"), numbered({u"SKIN"}));
    const std::vector<int> bore = bracket.Geometry().ItemsOfFeature(bracket.FindFeature(u"BOSS_HOLE")->id, PRO_ITEM_SURFACE);
    EXPECT_EQ(faces("BORE_A"), std::multiset<std::uint32_t>{numbers.at(bore.at(0))});
    EXPECT_EQ(faces("BORE_B"), std::multiset<std::uint32_t>{numbers.at(bore.at(1))});
  }
}

}  // namespace
