// A part's material on the host: its document once per material and
// transfer on the current host part, the links on the part's bodies, the
// unit texts, and what each failure leaves.
#include "MaterialDocument.h"
#include "ModelDataFixture.h"
#include "host/HostEntity.h"
#include "platform/OrvXML.h"
#include "sim/creo/FeatureSolid.h"

namespace {

// Builds a material from a name and a property map keyed by property code. Both arguments are
// moved into the result.
sim::Material MaterialOf(std::u16string name, std::map<int, sim::MaterialProperty> properties) {
  sim::Material m;
  m.name = std::move(name);
  m.properties = std::move(properties);
  return m;
}

// Documents are looked up on the current host part (current_). Links are looked up on the geometry
// part handed to ReadMaterials. The two are always separate host parts.
class MaterialReadingTest : public ModelDataTest {
 protected:
  void SetUp() override {
    ModelDataTest::SetUp();
    current_ = NewAssemblyPart();
    PlugInRecordAccess::SetCurrentHostPart(*plugIn, current_.Get());
  }
  void TearDown() override {
    // Resets the injected XML failures before the base teardown, so a FailSerialize armed by one
    // test cannot reach the next.
    platform::XmlFailures::Clear();
    ModelDataTest::TearDown();
  }
  // A part of that material shown as the visit model.
  sim::Model& PartOf(sim::Material material) {
    // The part name comes from the incremented counter: the first call gives "part1", the second
    // "part2". Tests that read parts_ before calling PartOf see the previous value.
    sim::Model& part =
        sim::ModelBuilder::Part(u"part" + platform::ToUtf16(std::to_string(++parts_))).Material(std::move(material)).Build();
    // The visit model is what ReadMaterials reads the material from. Each PartOf replaces it.
    plugIn->SetVisitModel(part.Handle());
    return part;
  }
  // The documents on the current host part: item name and element tree.
  std::vector<std::pair<std::string, std::vector<std::string>>> Documents() const {
    std::vector<std::pair<std::string, std::vector<std::string>>> documents;
    // Every item on the current part must have kind 2 and flag 0. An item without a value yields
    // an empty tree. HostFailures uses that empty tree to tell "added but never valued" apart from
    // "valued".
    for (const simhost::ItemRecord* item : host.Items(Record(current_.Get()))) {
      EXPECT_EQ(item->kind, 2);
      EXPECT_EQ(item->flag, 0);
      documents.emplace_back(platform::ToUtf8(item->name),
                             item->value ? DocumentTree(item->value->text) : std::vector<std::string>{});
    }
    return documents;
  }
  std::vector<std::string> DocumentNames() const {
    std::vector<std::string> names;
    for (const auto& [name, tree] : Documents()) names.push_back(name);
    return names;
  }
  // The links on a part: "entity -> value".
  std::vector<std::string> Links(HostPart* part) const {
    std::vector<std::string> links;
    // Every named selection must have kind 2 and the name "Material Property". A missing entity id
    // prints as -1 and a missing value as "(none)", so a malformed link can never equal a LinksTo
    // line.
    for (const simhost::ItemRecord* item : host.NamedSelections(Record(part))) {
      EXPECT_EQ(item->kind, 2);
      EXPECT_EQ(item->name, u"Material Property");
      links.push_back(std::to_string(item->entityId.value_or(-1)) + " -> " +
                      (item->value ? platform::ToUtf8(item->value->text) : "(none)"));
    }
    return links;
  }
  // Builds the expected lines in the given order. For example, ids {5, 7} with "Material
  // Property:STEEL" give "5 -> Material Property:STEEL" and then "7 -> Material Property:STEEL".
  // An empty id list gives an empty vector, which is what a part without links shows.
  static std::vector<std::string> LinksTo(const std::vector<LONG>& entities, const std::string& key) {
    std::vector<std::string> links;
    for (LONG id : entities) links.push_back(std::to_string(id) + " -> " + key);
    return links;
  }

  // The part that documents are expected on. The loop tests reassign it per case.
  ComPtr<HostAssemblyPart> current_;
  // Counter behind the part names and the per-case material names.
  int parts_ = 0;
};

// Two bodies give exactly one document, named "Material Property:" plus the material name. Both
// bodies link to that name.
TEST_F(MaterialReadingTest, TheDocumentGoesToTheCurrentPartAndEveryBodyLinksToIt) {
  PartOf(sim::Material::Steel());
  std::vector<LONG> bodies;
  ComPtr<HostPart> part = NewGeometryPart(2, &bodies);
  EXPECT_EQ(plugIn->ReadMaterials(part.Get()), S_OK);
  const auto documents = Documents();
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(documents[0].first, "Material Property:STEEL");
  const std::vector<std::string>& tree = documents[0].second;
  // Each expected line keeps its leading spaces, so nesting depth is checked along with the text.
  EXPECT_EQ(Section(tree, "BulkDetails"),
            (std::vector<std::string>{"          Name: STEEL",
                                      "          PropertyData property=ElasticityProp",
                                      "            Data format=string: -",
                                      "            Qualifier name=Behavior: Isotropic",
                                      "            ParameterValue format=float parameter=YoungsModulus",
                                      "              Data: 199948.1",
                                      "            ParameterValue format=float parameter=PoissonsRatio",
                                      "              Data: 0.27",
                                      "          PropertyData property=MassDensityProp",
                                      "            Data format=float: 7.827e-09",
                                      "          PropertyData property=ThermalExpansionProp",
                                      "            Data format=float: 1.17e-05",
                                      "            Qualifier name=Behavior: Isotropic",
                                      "            Qualifier name=Definition Method: Secant",
                                      "            ParameterValue format=string parameter=MaterialProperty",
                                      "              Data: Coefficient of Thermal Expansion",
                                      "          PropertyData property=SpecificHeatProp",
                                      "            Data format=float: 448000000",
                                      "          PropertyData property=ThermalConductivityProp",
                                      "            Data format=float: 43.27",
                                      "            Qualifier name=Behavior: Isotropic"}));
  EXPECT_EQ(Links(part.Get()), LinksTo(bodies, "Material Property:STEEL"));
}

// Every case writes one property with the value 1.5 and the given unit text. It then collects the
// units listed under that property's ParameterDetails as name plus power.
TEST_F(MaterialReadingTest, UnitExpressionsBecomeTheDocumentsUnits) {
  // By display name, the units the metadata writes.
  struct Case {
    int code;
    std::u16string creoUnit;
    std::string details;
    std::vector<std::string> units;
  };
  const Case cases[] = {
      {PRO_MATPROP_MASS_DENSITY, u"kg/m^3", "ParameterDetails id=MassDensity", {"kg", "m^-3"}},
      {PRO_MATPROP_MASS_DENSITY, u"lbf sec^2/in^4", "ParameterDetails id=MassDensity", {"lbf", "s^2", "in^-4"}},
      // Not in the table: the default unit of density.
      {PRO_MATPROP_MASS_DENSITY, u"g/mm^3", "ParameterDetails id=MassDensity", {"kg", "m^-3"}},
      {PRO_MATPROP_MASS_DENSITY, u"KG/M^3", "ParameterDetails id=MassDensity", {"kg", "m^-3"}},
      {PRO_MATPROP_YOUNG_MODULUS, u"1e6 Pa", "ParameterDetails id=YoungsModulus", {"MPa"}},
      {PRO_MATPROP_YOUNG_MODULUS, u"lbm/(in sec^2)", "ParameterDetails id=YoungsModulus", {"lbm", "in^-1", "s^-2"}},
      {PRO_MATPROP_THERMAL_EXPANSION, u"/F", "ParameterDetails id=ThermalExpansion", {"F^-1"}},
      {PRO_MATPROP_THERMAL_CONDUCTIVITY, u"W/(m K)", "ParameterDetails id=ThermalConductivity",
       {"W", "m^-1", "K^-1"}},
      {PRO_MATPROP_SPECIFIC_HEAT, u"joule/(kg K)", "ParameterDetails id=SpecificHeat", {"joule", "kg^-1", "K^-1"}},
      // A property without a unit expression takes its default.
      {PRO_MATPROP_SPECIFIC_HEAT, u"", "ParameterDetails id=SpecificHeat", {"J", "kg^-1", "C^-1"}},
      // Poisson's ratio never has a unit.
      {PRO_MATPROP_POISSON_RATIO, u"/C", "ParameterDetails id=PoissonsRatio", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.creoUnit));
    // A new current part per case, so documents.size() counts only this case's document.
    PlugInRecordAccess::SetCurrentHostPart(*plugIn, (current_ = NewAssemblyPart()).Get());
    // parts_ is read before PartOf increments it. The first case therefore gets material "M0" on
    // "part1", and no two cases share a name.
    PartOf(MaterialOf(u"M" + platform::ToUtf16(std::to_string(parts_)), {{c.code, {1.5, c.creoUnit}}}));
    ComPtr<HostPart> part = NewGeometryPart();
    EXPECT_EQ(plugIn->ReadMaterials(part.Get()), S_OK);
    const auto documents = Documents();
    ASSERT_EQ(documents.size(), 1u);
    std::vector<std::string> units;
    std::string unit;
    // A line made only of spaces would make find_first_not_of return npos, and substr would then
    // throw. The shown trees never contain such a line.
    for (const std::string& line : Section(documents[0].second, c.details)) {
      const std::string text = line.substr(line.find_first_not_of(' '));
      // "Unit power=" is 11 characters long, so "Unit power=-3" leaves unit as "^-3". The power is
      // kept until the next Unit element.
      if (text.starts_with("Unit power=")) unit = std::string("^").append(text, 11);
      // A Unit element without a power resets the pending power, so the next name is written bare.
      if (text == "Unit") unit.clear();
      // Only names indented deeper than 12 spaces count as units, which skips the material's own
      // "Name:" line at 10 spaces. Example: "Name: m" after "Unit power=-3" adds "m^-3".
      if (text.starts_with("Name: ") && line.find_first_not_of(' ') > 12) units.push_back(text.substr(6) + unit);
    }
    EXPECT_EQ(units, c.units);
  }
}

// Density stored as an integer and the modulus stored as a string.
TEST_F(MaterialReadingTest, AValueOfAnotherTypeIsConvertedOrLeftOut) {
  PartOf(MaterialOf(u"TYPED", {{PRO_MATPROP_MASS_DENSITY, {7850.9, u"kg/m^3", PRO_PARAM_INTEGER}},
                               {PRO_MATPROP_YOUNG_MODULUS, {2e11, u"Pa", PRO_PARAM_STRING}}}));
  ComPtr<HostPart> part = NewGeometryPart();
  EXPECT_EQ(plugIn->ReadMaterials(part.Get()), S_OK);
  const auto documents = Documents();
  ASSERT_EQ(documents.size(), 1u);
  const std::vector<std::string> bulk = Section(documents[0].second, "BulkDetails");
  // The value 7850.9 given as an integer is written as 7850, so the fraction is dropped rather
  // than rounded to 7851.
  EXPECT_NE(std::find(bulk.begin(), bulk.end(), "            Data format=float: 7850"), bulk.end());
  // The modulus given as a text stands as absent: the placeholder.
  EXPECT_NE(std::find(bulk.begin(), bulk.end(), "              Data: 7.88860905221012e-31"), bulk.end());
}

// Even with an empty property map, the material still gets one document and links from its bodies.
TEST_F(MaterialReadingTest, AMaterialWithoutPropertiesIsWrittenWithItsPlaceholders) {
  // A name at the CAD program's limit of 31 characters.
  const std::u16string name = u"NO_PROPERTIES_AT_ALL_0123456789";
  PartOf(MaterialOf(name, {}));
  std::vector<LONG> bodies;
  ComPtr<HostPart> part = NewGeometryPart(1, &bodies);
  EXPECT_EQ(plugIn->ReadMaterials(part.Get()), S_OK);
  // The full 31-character name appears unshortened in the key.
  const std::string key = "Material Property:" + platform::ToUtf8(name);
  const auto documents = Documents();
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(documents[0].first, key);
  std::vector<std::string> elements;
  // Keeps only Details and PropertyData elements, without their indentation. Only the elasticity
  // property and its parameter details remain, in document order.
  for (const std::string& line : documents[0].second)
    if (line.find("Details ") != std::string::npos || line.find("PropertyData") != std::string::npos)
      elements.push_back(line.substr(line.find_first_not_of(' ')));
  EXPECT_EQ(elements, (std::vector<std::string>{"PropertyData property=ElasticityProp", "ParameterDetails id=Temperature",
                                                "ParameterDetails id=MaterialProperty",
                                                "ParameterDetails id=YoungsModulus", "ParameterDetails id=PoissonsRatio",
                                                "PropertyDetails id=ElasticityProp"}));
  EXPECT_EQ(Links(part.Get()), LinksTo(bodies, key));
}

// The second part with the same material causes no second ProMaterialPropertyGet. A name differing
// only in case gets its own document.
TEST_F(MaterialReadingTest, AMaterialIsWrittenOncePerTransferAndLinkedForEveryPart) {
  PartOf(sim::Material::Steel());
  std::vector<LONG> first, second, third;
  ComPtr<HostPart> part1 = NewGeometryPart(1, &first);
  EXPECT_EQ(plugIn->ReadMaterials(part1.Get()), S_OK);
  // The call count taken after the first read. An equal count after the second read shows the
  // properties were read only once.
  const int reads = creoFaults().CallCount("ProMaterialPropertyGet");
  PartOf(sim::Material::Steel());
  ComPtr<HostPart> part2 = NewGeometryPart(2, &second);
  EXPECT_EQ(plugIn->ReadMaterials(part2.Get()), S_OK);
  EXPECT_EQ(creoFaults().CallCount("ProMaterialPropertyGet"), reads) << "read once";
  // Names are compared exactly: another case is another material.
  sim::Material lower = sim::Material::Steel();
  lower.name = u"Steel";
  PartOf(lower);
  ComPtr<HostPart> part3 = NewGeometryPart(1, &third);
  EXPECT_EQ(plugIn->ReadMaterials(part3.Get()), S_OK);

  // Three parts produce two documents, because part2 reuses STEEL's document instead of writing
  // another.
  EXPECT_EQ(DocumentNames(), (std::vector<std::string>{"Material Property:STEEL", "Material Property:Steel"}));
  EXPECT_EQ(Links(part1.Get()), LinksTo(first, "Material Property:STEEL"));
  EXPECT_EQ(Links(part2.Get()), LinksTo(second, "Material Property:STEEL"));
  EXPECT_EQ(Links(part3.Get()), LinksTo(third, "Material Property:Steel"));
}

// A model built without a material.
TEST_F(MaterialReadingTest, APartWithoutMaterialGetsNothing) {
  plugIn->SetVisitModel(sim::ModelBuilder::Part(u"bare").Build().Handle());
  ComPtr<HostPart> part = NewGeometryPart(1);
  // Events raised while building the part are cleared so that only the read's own events are
  // checked.
  ClearEvents();
  // No material means S_FALSE, with no document, no link and no host event.
  EXPECT_EQ(plugIn->ReadMaterials(part.Get()), S_FALSE);
  EXPECT_TRUE(Documents().empty());
  EXPECT_TRUE(Links(part.Get()).empty());
  EXPECT_TRUE(host.Events().empty());
}

TEST_F(MaterialReadingTest, AMaterialThatCannotBeFoundIsReportedAndTriedAgain) {
  // Each toolkit call fails once with not-found. Every time, the read returns E_FAIL, raises one
  // warning event and one session message naming the material, and writes nothing. Both iterations
  // share the current part, which stays empty.
  for (const std::string failing : {"ProPartMaterialdataGet", "ProModelitemByNameInit"}) {
    SCOPED_TRACE(failing);
    ClearEvents();
    session().Messages().clear();
    PartOf(sim::Material::Steel());
    // Only the next call fails, so later reads in the test succeed.
    creoFaults().FailOnce(failing, PRO_TK_E_NOT_FOUND);
    ComPtr<HostPart> part = NewGeometryPart(1);
    EXPECT_EQ(plugIn->ReadMaterials(part.Get()), E_FAIL);
    EXPECT_EQ(Events(), std::vector<std::string>{"warning STEEL: " + platform::ToUtf8(Text(u"Pro_MSG_Warn_Mat"))});
    ASSERT_EQ(session().Messages().size(), 1u);
    EXPECT_EQ(session().Messages()[0].key, "KVVER18_2 Material data warning %0w");
    EXPECT_EQ(session().Messages()[0].argument, u"STEEL");
    EXPECT_TRUE(Links(part.Get()).empty());
    EXPECT_TRUE(Documents().empty());
  }
  // The map was left as it was: the next part reads the material.
  ComPtr<HostPart> part = NewGeometryPart(1);
  EXPECT_EQ(plugIn->ReadMaterials(part.Get()), S_OK);
  EXPECT_EQ(DocumentNames(), std::vector<std::string>{"Material Property:STEEL"});
  // A current material that the part does not define.
  sim::Model& ghost = sim::ModelBuilder::Part(u"ghost").CurrentMaterial(u"GHOST").Build();
  plugIn->SetVisitModel(ghost.Handle());
  EXPECT_EQ(plugIn->ReadMaterials(part.Get()), E_FAIL);
}

// Serialising the first document fails. The read returns E_FAIL with no document and no links, and
// XmlInitCount is back at 0. The second part in the same transfer gets no new document, but its
// bodies still link to the name.
TEST_F(MaterialReadingTest, ADocumentThatCannotBeBuiltIsNotTriedAgainInTheTransfer) {
  PartOf(sim::Material::Steel());
  std::vector<LONG> first, second;
  ComPtr<HostPart> part1 = NewGeometryPart(1, &first);
  platform::XmlFailures::FailSerialize();
  EXPECT_EQ(plugIn->ReadMaterials(part1.Get()), E_FAIL);
  EXPECT_TRUE(Documents().empty());
  EXPECT_TRUE(Links(part1.Get()).empty());
  EXPECT_EQ(platform::XmlInitCount(), 0);
  ComPtr<HostPart> part2 = NewGeometryPart(1, &second);
  EXPECT_EQ(plugIn->ReadMaterials(part2.Get()), S_OK);
  EXPECT_TRUE(Documents().empty());
  EXPECT_EQ(Links(part2.Get()), LinksTo(second, "Material Property:STEEL"));
}

// Each case fails one host operation once with E_INVALIDARG. It checks the returned result,
// whether the document item exists and has a value, and which of three bodies got a link.
TEST_F(MaterialReadingTest, HostFailures) {
  struct Case {
    std::string what;
    std::string operation;
    // Counted from the start of ReadMaterials. For example, call 2 of HostEntityList::GetItem is
    // the second body's lookup.
    int call;  // of the operation, from the read on
    HRESULT result;
    bool item;    // the document item was added
    bool valued;  // and given the document
    std::vector<int> linked;  // which of the three bodies
  };
  // A failure on the document item or its value still links all three bodies with S_OK. A failure
  // on the entity root, entity list or count returns E_FAIL or E_INVALIDARG and links none. One
  // failing body or link skips only that body.
  const Case cases[] = {
      {"document item", "HostAssemblyPart::AddItem", 1, S_OK, false, false, {0, 1, 2}},
      {"document value", "HostItem::SetValue", 1, S_OK, true, false, {0, 1, 2}},
      {"entity root", "HostPart::GetEntityRoot", 1, E_FAIL, true, true, {}},
      {"entity list", "HostEntityContainer::GetEntities", 1, E_FAIL, true, true, {}},
      {"count", "HostEntityList::GetCount", 1, E_INVALIDARG, true, true, {}},
      {"an entity", "HostEntityList::GetItem", 2, S_OK, true, true, {0, 2}},
      {"an entity's id", "HostEntity::GetId", 2, S_OK, true, true, {0, 2}},
      {"the last entity's id", "HostEntity::GetId", 3, E_INVALIDARG, true, true, {0, 1}},
      {"a link", "HostPart::AddNamedSelection", 1, S_OK, true, true, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new current part and a material named STEEL_<parts_> (STEEL_0 in the first case). Neither
    // the document check nor the once-per-transfer reuse can then pick up an earlier case's
    // material.
    PlugInRecordAccess::SetCurrentHostPart(*plugIn, (current_ = NewAssemblyPart()).Get());
    sim::Material material = sim::Material::Steel();
    material.name = u"STEEL_" + platform::ToUtf16(std::to_string(parts_));
    const std::string key = "Material Property:" + platform::ToUtf8(material.name);
    PartOf(material);
    std::vector<LONG> bodies;
    ComPtr<HostPart> part = NewGeometryPart(3, &bodies);
    // Calls gives the count made so far, including those made while building the parts. Adding
    // c.call therefore targets the c.call-th call made by the read itself.
    hostFaults().FailOnce(c.operation, hostFaults().Calls(c.operation) + c.call, E_INVALIDARG);
    EXPECT_EQ(plugIn->ReadMaterials(part.Get()), c.result);
    const auto documents = Documents();
    ASSERT_EQ(documents.size(), c.item ? 1u : 0u);
    if (c.item) {
      // An item without a value reads as an empty tree.
      EXPECT_EQ(documents[0].second.empty(), !c.valued);
    }
    std::vector<LONG> linked;
    // Turns the body indices into the entity ids that NewGeometryPart recorded.
    for (int k : c.linked) linked.push_back(bodies[k]);
    EXPECT_EQ(Links(part.Get()), LinksTo(linked, key));
  }
}

// With no bodies, the document is still written but no link is added.
TEST_F(MaterialReadingTest, APartWithoutBodiesGetsNoLinks) {
  PartOf(sim::Material::Steel());
  ComPtr<HostPart> part = NewGeometryPart();
  EXPECT_EQ(plugIn->ReadMaterials(part.Get()), S_OK);
  EXPECT_EQ(DocumentNames(), std::vector<std::string>{"Material Property:STEEL"});
  EXPECT_TRUE(Links(part.Get()).empty());
}

}  // namespace
