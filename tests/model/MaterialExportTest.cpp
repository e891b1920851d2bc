// The material document: its element tree for a material with every
// property, the placeholders and default units, unit texts, number texts,
// and which failures of the XML library end the build.
#include <gtest/gtest.h>

#include <clocale>
#include <algorithm>
#include <functional>

#include "MaterialDocument.h"
#include "model/MaterialExport.h"
#include "platform/OrvXML.h"
#include "platform/TextConversion.h"
#include "platform/UserLocale.h"

namespace {

// Every test must leave no set-up of the XML library outstanding. Armed failures are cleared
// first, so they never reach the next test.
class MaterialExportTest : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::XmlFailures::Clear();
    EXPECT_EQ(platform::XmlInitCount(), 0) << "every set-up of the XML library is torn down";
  }
  // Expects S_OK. A text that doesn't parse gives an empty tree, so the comparison fails against
  // the whole expected list.
  static std::vector<std::string> Build(MaterialExport& materialExport) {
    std::u16string text;
    EXPECT_EQ(materialExport.BuildDocument(&text), S_OK);
    return DocumentTree(text);
  }
};

// Joins the parts in order, so one unit block can stand under both its ParameterDetails and its
// PropertyDetails.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The material of every property, in the units the CAD program's table maps
// to these texts.
void SetEveryProperty(MaterialExport& m) {
  // The setters run in a different order from the one the document lists the properties in, and
  // Poisson's ratio gets an empty unit text.
  m.SetName(u"STEEL");
  m.SetDensity(7.85e-09, u"tonne mm^-3");
  m.SetYoungsModulus(210000, u"MPa");
  m.SetThermalExpansion(1.2e-05, u"C^-1");
  m.SetThermalConductivity(46.5, u"mW mm^-1 C^-1");
  m.SetSpecificHeat(4.6e+08, u"mJ tonne^-1 C^-1");
  m.SetPoissonsRatio(0.3, u"");
}

TEST_F(MaterialExportTest, AMaterialWithEveryPropertyGivesTheWholeTree) {
  MaterialExport m;
  SetEveryProperty(m);
  // The Name and Units of each property with units, the same under its
  // ParameterDetails and its PropertyDetails.
  const std::vector<std::string> density = {
      "          Name: Density",
      "          Units",
      "            Unit",
      "              Name: tonne",
      "            Unit power=-3",
      "              Name: mm",
  };
  // Ten spaces is depth five, inside each details element under Metadata.
  const std::vector<std::string> expansion = {
      "          Name: Coefficient of Thermal Expansion",
      "          Units",
      "            Unit power=-1",
      "              Name: C",
  };
  const std::vector<std::string> heat = {
      "          Name: Specific Heat",
      "          Units",
      "            Unit",
      "              Name: mJ",
      "            Unit power=-1",
      "              Name: tonne",
      "            Unit power=-1",
      "              Name: C",
  };
  const std::vector<std::string> conductivity = {
      "          Name: Thermal Conductivity",
      "          Units",
      "            Unit",
      "              Name: mW",
      "            Unit power=-1",
      "              Name: mm",
      "            Unit power=-1",
      "              Name: C",
  };
  // PropertyData follows a fixed order: Elasticity, MassDensity, ThermalExpansion, SpecificHeat,
  // ThermalConductivity, whatever order the setters ran in. Metadata starts with Temperature and
  // MaterialProperty, which no setter touches.
  const std::vector<std::string> expected = Join({
      {
          "MatLedger version=18.2",
          "  Notes",
          "  Materials",
          "    MatML_Doc",
          "      Material",
          "        BulkDetails",
          "          Name: STEEL",
          "          PropertyData property=ElasticityProp",
          "            Data format=string: -",
          "            Qualifier name=Behavior: Isotropic",
          "            ParameterValue format=float parameter=YoungsModulus",
          "              Data: 210000",
          "            ParameterValue format=float parameter=PoissonsRatio",
          "              Data: 0.3",
          "          PropertyData property=MassDensityProp",
          "            Data format=float: 7.85e-09",
          "          PropertyData property=ThermalExpansionProp",
          "            Data format=float: 1.2e-05",
          "            Qualifier name=Behavior: Isotropic",
          "            Qualifier name=Definition Method: Secant",
          "            ParameterValue format=string parameter=MaterialProperty",
          "              Data: Coefficient of Thermal Expansion",
          "          PropertyData property=SpecificHeatProp",
          "            Data format=float: 460000000",
          "          PropertyData property=ThermalConductivityProp",
          "            Data format=float: 46.5",
          "            Qualifier name=Behavior: Isotropic",
          "      Metadata",
          "        ParameterDetails id=Temperature",
          "          Name: Temperature",
          "          Units",
          "            Unit",
          "              Name: C",
          "        ParameterDetails id=MaterialProperty",
          "          Name: Material Property",
          "          Unitless",
          "        ParameterDetails id=YoungsModulus",
          "          Name: Young's Modulus",
          "          Units",
          "            Unit",
          "              Name: MPa",
          "        ParameterDetails id=PoissonsRatio",
          "          Name: Poisson's Ratio",
          "          Unitless",
          "        ParameterDetails id=MassDensity",
      },
      density,
      {
          "        ParameterDetails id=ThermalExpansion",
      },
      expansion,
      {
          "        ParameterDetails id=SpecificHeat",
      },
      heat,
      {
          "        ParameterDetails id=ThermalConductivity",
      },
      conductivity,
      {
          "        PropertyDetails id=ElasticityProp",
          "          Name: Elasticity",
          "          Unitless",
          "        PropertyDetails id=MassDensityProp",
      },
      density,
      {
          "        PropertyDetails id=ThermalExpansionProp",
      },
      expansion,
      {
          "        PropertyDetails id=SpecificHeatProp",
      },
      heat,
      {
          "        PropertyDetails id=ThermalConductivityProp",
      },
      conductivity,
  });
  // The number texts read as with printf's %.15g: 4.6e+08 becomes 460000000, while 7.85e-09 keeps
  // its exponent.
  EXPECT_EQ(Build(m), expected);
}

// With only the density set, the elasticity still appears with placeholder values for both of its
// parameters, and no thermal property is written.
TEST_F(MaterialExportTest, AMaterialOfDensityAloneGetsPlaceholdersForTheElasticity) {
  MaterialExport m;
  // The name keeps its non-ASCII letter and its space through serialising and reading back.
  m.SetName(u"Stähl 37");
  m.SetDensity(7850, u"");
  const std::vector<std::string> tree = Build(m);
  EXPECT_EQ(Section(tree, "BulkDetails"),
            (std::vector<std::string>{"          Name: Stähl 37",
                                      "          PropertyData property=ElasticityProp",
                                      "            Data format=string: -",
                                      "            Qualifier name=Behavior: Isotropic",
                                      "            ParameterValue format=float parameter=YoungsModulus",
                                      "              Data: 7.88860905221012e-31",
                                      "            ParameterValue format=float parameter=PoissonsRatio",
                                      "              Data: 7.88860905221012e-31",
                                      "          PropertyData property=MassDensityProp",
                                      "            Data format=float: 7850"}));
  std::vector<std::string> details;
  // substr(8) drops the eight spaces of depth four, where the details elements sit under Metadata.
  // Their Name and Units lines contain no "Details" and are skipped.
  for (const std::string& line : Section(tree, "Metadata"))
    if (line.find("Details") != std::string::npos) details.push_back(line.substr(8));
  // Details exist only for the properties written, plus Temperature and MaterialProperty.
  // MaterialProperty stays even without a thermal expansion.
  EXPECT_EQ(details, (std::vector<std::string>{"ParameterDetails id=Temperature", "ParameterDetails id=MaterialProperty",
                                               "ParameterDetails id=YoungsModulus", "ParameterDetails id=PoissonsRatio",
                                               "ParameterDetails id=MassDensity", "PropertyDetails id=ElasticityProp",
                                               "PropertyDetails id=MassDensityProp"}));
  // The placeholder modulus is in pascals, the ratio without a unit; the
  // density without a unit text in kilograms per cubic metre.
  EXPECT_EQ(Section(tree, "ParameterDetails id=YoungsModulus"),
            (std::vector<std::string>{"          Name: Young's Modulus", "          Units", "            Unit",
                                      "              Name: Pa"}));
  EXPECT_EQ(Section(tree, "ParameterDetails id=PoissonsRatio"),
            (std::vector<std::string>{"          Name: Poisson's Ratio", "          Unitless"}));
  EXPECT_EQ(Section(tree, "PropertyDetails id=MassDensityProp"),
            (std::vector<std::string>{"          Name: Density", "          Units", "            Unit",
                                      "              Name: kg", "            Unit power=-3", "              Name: m"}));
}

TEST_F(MaterialExportTest, UnitListsByDisplayName) {
  using Units = std::vector<UnitPower>;
  // Every slot is set with an empty unit text, so each property gets its default units.
  MaterialExport defaults;
  for (auto set : {&MaterialExport::SetDensity, &MaterialExport::SetYoungsModulus, &MaterialExport::SetPoissonsRatio,
                   &MaterialExport::SetThermalExpansion, &MaterialExport::SetSpecificHeat,
                   &MaterialExport::SetThermalConductivity}) {
    (defaults.*set)(1, u"");
  }
  MaterialExport own;
  // own sets the density in its own units and gives specific heat only blanks; every other slot
  // stays unset.
  own.SetDensity(1, u"lbm in^-3");
  own.SetSpecificHeat(1, u"   ");
  struct Case {
    const MaterialExport* from;
    std::u16string name;
    Units units;
  };
  const Case cases[] = {
      {&defaults, u"Temperature", {{u"C", u""}}},
      {&own, u"Temperature", {{u"C", u""}}},
      {&defaults, u"Density", {{u"kg", u""}, {u"m", u"-3"}}},
      {&defaults, u"Young's Modulus", {{u"Pa", u""}}},
      {&defaults, u"Coefficient of Thermal Expansion", {{u"C", u"-1"}}},
      {&defaults, u"Specific Heat", {{u"J", u""}, {u"kg", u"-1"}, {u"C", u"-1"}}},
      {&defaults, u"Thermal Conductivity", {{u"W", u""}, {u"m", u"-1"}, {u"C", u"-1"}}},
      {&defaults, u"Poisson's Ratio", {}},
      {&defaults, u"Elasticity", {}},
      // A property's own units; blanks only are no units at all.
      {&own, u"Density", {{u"lbm", u""}, {u"in", u"-3"}}},
      {&own, u"Specific Heat", {}},
      // An empty slot takes the defaults.
      {&own, u"Thermal Conductivity", {{u"W", u""}, {u"m", u"-1"}, {u"C", u"-1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.name));
    // Units are looked up by the display name used in the details. Poisson's Ratio and Elasticity
    // give an empty list, which the document writes as Unitless.
    EXPECT_EQ(c.from->DefaultUnits(c.name), c.units);
  }
}

TEST_F(MaterialExportTest, UnitTextsSplitIntoUnitsAndPowers) {
  using Units = std::vector<UnitPower>;
  struct Case {
    std::u16string text;
    Units units;
  };
  // The text splits on spaces only. Within a piece, the text up to the first ^ is the name and
  // every later piece is appended to the power, so m^2^3 gives power 23. Slashes and brackets stay
  // inside the names.
  const Case cases[] = {
      {u"kg m^-3", {{u"kg", u""}, {u"m", u"-3"}}},
      {u"lbm in^-1 s^-2", {{u"lbm", u""}, {u"in", u"-1"}, {u"s", u"-2"}}},
      {u"  kg   m  ", {{u"kg", u""}, {u"m", u""}}},
      {u"m^2^3", {{u"m", u"23"}}},
      // A power before any name stands as a unit of its own.
      {u"^-3 m", {{u"", u"-3"}, {u"m", u""}}},
      {u"^", {}},
      {u"", {}},
      {u"   ", {}},
      {u"N/(mm C)", {{u"N/(mm", u""}, {u"C)", u""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.text));
    EXPECT_EQ(ParseUnitString(c.text), c.units);
  }
}

TEST_F(MaterialExportTest, NumbersAreWrittenWithAPointWhateverTheLocales) {
  // setlocale is process-wide, so the numeric locale is saved here and restored at the end to keep
  // it from leaking into later tests.
  const std::string numeric = std::setlocale(LC_NUMERIC, nullptr);
  std::setlocale(LC_NUMERIC, "C.UTF-8");
  // de_DE writes a comma as its decimal separator, so a format bound to this locale would give
  // 0,5.
  platform::SetUserLocale("de_DE");
  const SimpleMaterialProperty property(MaterialSlot::kDensity, u"", 0.5);
  EXPECT_EQ(property.ValueText(), u"0.5");
  // 1/3 shows fifteen significant digits.
  EXPECT_EQ(SimpleMaterialProperty(MaterialSlot::kDensity, u"", 1.0 / 3).ValueText(), u"0.333333333333333");
  platform::SetUserLocale("en_US");
  std::setlocale(LC_NUMERIC, numeric.c_str());
}

TEST_F(MaterialExportTest, FailuresOfTheFrameEndTheBuildOthersLeaveOutTheirElement) {
  struct Case {
    std::string what;
    std::function<void()> arrange;
    HRESULT result;
    std::string missing;  // a line the document lacks when it is built
  };
  // Failures while building the frame, from set-up through Metadata to serialising, return E_FAIL
  // and leave the output untouched. Failures inside the property data or the metadata drop that
  // one element and still return S_OK.
  const Case cases[] = {
      {"set-up", [] { platform::XmlFailures::FailInitialize(); }, E_FAIL, ""},
      {"document", [] { platform::XmlFailures::FailNewDocument(); }, E_FAIL, ""},
      {"first append", [] { platform::XmlFailures::FailAppendChild(); }, E_FAIL, ""},
      {"Notes", [] { platform::XmlFailures::FailCreateElement(u"Notes"); }, E_FAIL, ""},
      {"Materials", [] { platform::XmlFailures::FailCreateElement(u"Materials"); }, E_FAIL, ""},
      {"MatML_Doc", [] { platform::XmlFailures::FailCreateElement(u"MatML_Doc"); }, E_FAIL, ""},
      {"Material", [] { platform::XmlFailures::FailCreateElement(u"Material"); }, E_FAIL, ""},
      {"BulkDetails", [] { platform::XmlFailures::FailCreateElement(u"BulkDetails"); }, E_FAIL, ""},
      {"material name", [] { platform::XmlFailures::FailCreateElement(u"Name"); }, E_FAIL, ""},
      {"elasticity", [] { platform::XmlFailures::FailCreateElement(u"PropertyData"); }, E_FAIL, ""},
      {"Metadata", [] { platform::XmlFailures::FailCreateElement(u"Metadata"); }, E_FAIL, ""},
      {"serialising", [] { platform::XmlFailures::FailSerialize(); }, E_FAIL, ""},
      // Inside the property data and the metadata: left out, the rest written.
      {"a qualifier", [] { platform::XmlFailures::FailCreateElement(u"Qualifier"); }, S_OK,
       "            Qualifier name=Behavior: Isotropic"},
      {"the first details", [] { platform::XmlFailures::FailCreateElement(u"ParameterDetails"); }, S_OK,
       "        ParameterDetails id=Temperature"},
      {"a unit", [] { platform::XmlFailures::FailCreateElement(u"Unit"); }, S_OK, "              Name: C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MaterialExport m;
    SetEveryProperty(m);
    // The failure is armed after the setters, so it can only hit BuildDocument.
    c.arrange();
    std::u16string text = u"unchanged";
    // The text starts non-empty so that an untouched output can be told apart from one that was
    // overwritten.
    EXPECT_EQ(m.BuildDocument(&text), c.result);
    // Set-up is torn down on every path, the failing ones included.
    EXPECT_EQ(platform::XmlInitCount(), 0);
    // Cleared before DocumentTree and the second Build, which use the same library and would
    // otherwise take the armed failure.
    platform::XmlFailures::Clear();
    if (FAILED(c.result)) {
      EXPECT_EQ(text, u"unchanged");
      continue;
    }
    const std::vector<std::string> tree = DocumentTree(text);
    // More than 90 lines shows that the build went on after the dropped element.
    EXPECT_GT(tree.size(), 90u) << "the rest is written";
    MaterialExport whole;
    SetEveryProperty(whole);
    const std::vector<std::string> complete = Build(whole);
    // The line can occur several times in the whole tree, as Name: C does. A difference of exactly
    // one shows that one element, with its subtree, was left out.
    EXPECT_EQ(std::count(complete.begin(), complete.end(), c.missing) - std::count(tree.begin(), tree.end(), c.missing), 1);
  }
  MaterialExport m;
  // A null output pointer is refused with E_POINTER.
  EXPECT_EQ(m.BuildDocument(nullptr), E_POINTER);
}

}  // namespace
