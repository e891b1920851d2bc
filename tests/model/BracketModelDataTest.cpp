// The sample bracket transferred with every kind of model data asked for:
// what its host parts carry, and the same again on a second transfer.
#include <nlohmann/json.hpp>

#include <cmath>

#include "../plugin/PlugInFixture.h"
#include "MaterialDocument.h"
#include "sim/creo/SampleBracket.h"

namespace {

using nlohmann::json;

// Checks the sample bracket's transfer with parameters at level 2, materials, coordinate systems
// and work points switched on, by parsing each save's JSON. SetUp shows the bracket and
// initializes the plug-in with those settings, so each test starts from the same configured
// session. Parts splits a save into its single created part and that part's single child, which
// carries the geometry, and Find looks entries up by name. The first test reads the model data off
// those two parts; the second transfers twice and compares the saves once ModelData has stripped
// the host's ids.
class BracketModelDataTest : public PlugInTest {
 protected:
  void SetUp() override {
    PlugInTest::SetUp();
    session().Show(sim::BuildBracket());
    simhost::SettingsValues settings;
    settings.parameterLevel = 2;
    settings.transferParameters = 1;
    settings.transferMaterials = 1;
    settings.transferCoordinateSystems = 1;
    settings.transferWorkPoints = 1;
    ASSERT_EQ(Initialize(settings), S_OK);
  }
  // The created part and the part that carries the geometry, as saved.
  static std::pair<json, json> Parts(const simhost::SaveRecord& save) {
    const json saved = json::parse(save.json);
    // EXPECT rather than ASSERT, since a function returning a value cannot use ASSERT: a wrong
    // count is recorded and the test goes on.
    EXPECT_EQ(saved["parts"].size(), 1u);
    const json created = saved["parts"][0];
    EXPECT_EQ(created["children"].size(), 1u);
    return {created, created["children"][0]};
  }
  // Returns a pointer so callers can test presence and then read fields; null when no entry has
  // that name, and the first match when several do.
  static const json* Find(const json& list, const std::string& name) {
    for (const json& entry : list)
      if (entry["name"] == name) return &entry;
    return nullptr;
  }
};

TEST_F(BracketModelDataTest, TheBracketCarriesItsModelData) {
  ASSERT_EQ(TransferCurrent(), S_OK);
  ASSERT_EQ(host.Data().saves.size(), 1u);
  const auto [created, geometry] = Parts(host.Data().saves[0]);

  // Parameters: the double and the integer, never the texts or the boolean;
  // the dimension with its tolerance.
  const json& parameters = geometry["parameters"];
  ASSERT_TRUE(Find(parameters, "WEIGHT_LIMIT"));
  EXPECT_EQ((*Find(parameters, "WEIGHT_LIMIT"))["value"], 2.5);
  // valueKind tells the double (0) from the integer (1).
  EXPECT_EQ((*Find(parameters, "WEIGHT_LIMIT"))["valueKind"], 0);
  ASSERT_TRUE(Find(parameters, "REVISION"));
  EXPECT_EQ((*Find(parameters, "REVISION"))["value"], 3);
  EXPECT_EQ((*Find(parameters, "REVISION"))["valueKind"], 1);
  ASSERT_TRUE(Find(parameters, "d1"));
  EXPECT_EQ((*Find(parameters, "d1"))["upperTolerance"], 0.1);
  EXPECT_EQ((*Find(parameters, "d1"))["lowerTolerance"], -0.1);
  for (const char* absent : {"DESCRIPTION", "PART_NO", "INSPECTED"}) EXPECT_FALSE(Find(parameters, absent)) << absent;

  // Millimetres, the identity, the centre of gravity and the tensor.
  EXPECT_EQ(geometry["unitSystem"], 2);
  EXPECT_EQ(geometry["transform"], json::parse("[1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]"));
  ASSERT_TRUE(geometry.contains("centreOfGravity"));
  ASSERT_TRUE(geometry.contains("inertia"));
  const json& inertia = geometry["inertia"];
  // Read as a row-major 3×3 tensor: 0, 4 and 8 are the diagonal, while 2, 3 and 7 are off-diagonal
  // entries that must be null.
  for (int k : {0, 4, 8}) EXPECT_GT(inertia[k].get<double>(), 0) << k;
  for (int k : {2, 3, 7}) EXPECT_TRUE(inertia[k].is_null()) << k;

  // Work points on the geometry, coordinate systems on the created part.
  const json* pnt1 = Find(geometry["namedSelections"], "WorkPoint:PNT1");
  ASSERT_TRUE(pnt1);
  EXPECT_EQ((*pnt1)["kind"], 26);
  EXPECT_EQ((*pnt1)["value"], json::parse("[75, 30, 30]"));
  const json* cs1 = Find(created["items"], "CoordinateSystem:bracket[CS1]");
  ASSERT_TRUE(cs1);
  EXPECT_EQ((*cs1)["kind"], 3);
  // The first three numbers equal PNT1's position.
  EXPECT_EQ((*cs1)["value"], json::parse("[75, 30, 30, 0, 1, 0, 0, 0, 1]"));
  // The DEFAULT coordinate system is not sent.
  EXPECT_FALSE(Find(created["items"], "CoordinateSystem:bracket[DEFAULT]"));

  // The material document, and its link on the body.
  const json* steel = Find(created["items"], "Material Property:STEEL");
  ASSERT_TRUE(steel);
  const std::vector<std::string> tree = DocumentTree(platform::ToUtf16((*steel)["value"].get<std::string>()));
  std::vector<std::string> values;
  // Each line is indented, so the indentation is cut off first; string-formatted data and thermal
  // expansion are skipped, and only the text after ": " is kept, so "Data: 0.27" gives "0.27".
  for (const std::string& line : Section(tree, "BulkDetails")) {
    const std::string element = line.substr(line.find_first_not_of(' '));
    if (element.starts_with("Data") && element.find("format=string") == std::string::npos &&
        element.find("Thermal Expansion") == std::string::npos) {
      values.push_back(element.substr(element.find(": ") + 2));
    }
  }
  EXPECT_EQ(values, (std::vector<std::string>{"199948.1", "0.27", "7.827e-09", "1.17e-05", "448000000", "43.27"}));
  EXPECT_EQ(Section(tree, "ParameterDetails id=ThermalConductivity"),
            (std::vector<std::string>{"          Name: Thermal Conductivity", "          Units", "            Unit",
                                      "              Name: mm", "            Unit", "              Name: kg",
                                      "            Unit power=-3", "              Name: s", "            Unit power=-1",
                                      "              Name: C"}));
  const json* link = Find(geometry["namedSelections"], "Material Property");
  ASSERT_TRUE(link);
  EXPECT_EQ((*link)["value"], "Material Property:STEEL");
  // The link points at the geometry part's first body.
  EXPECT_EQ((*link)["entity"], geometry["bodies"][0]["id"]);
}

// What a part carries, without the ids the host gives.
json ModelData(json part) {
  // Ids, bodies and selection entities come from the host and differ between saves, so they are
  // removed, recursing into children, before two saves are compared.
  part.erase("id");
  part.erase("bodies");
  for (json& selection : part["namedSelections"]) selection.erase("entity");
  if (part.contains("children"))
    for (json& child : part["children"]) child = ModelData(child);
  return part;
}

TEST_F(BracketModelDataTest, ASecondTransferSendsTheSameModelData) {
  ASSERT_EQ(TransferCurrent(), S_OK);
  ASSERT_EQ(TransferCurrent(), S_OK);
  ASSERT_EQ(host.Data().saves.size(), 2u);
  const json first = ModelData(Parts(host.Data().saves[0]).first);
  const json second = ModelData(Parts(host.Data().saves[1]).first);
  EXPECT_EQ(first, second);
  EXPECT_TRUE(Find(second["items"], "Material Property:STEEL")) << "the material document again";
  // The second save still holds 13 parameters and 3 named selections on the geometry part.
  EXPECT_EQ(second["children"][0]["parameters"].size(), 13u);
  EXPECT_EQ(second["children"][0]["namedSelections"].size(), 3u);
}

}  // namespace
