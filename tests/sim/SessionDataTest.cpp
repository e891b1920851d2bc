// Names, layers, materials, units and the text conversions.
#include <cstring>
#include <string>

#include "SessionFixture.h"

namespace {

TEST_F(SessionTest, TextConversionsRoundTripAndRefuseWhatDoesNotFit) {
  char narrow[8];
  char16_t wide[4];
  // "Grüße" is 7 bytes in UTF-8 (ü and ß take two each), which with the terminator just fills
  // narrow[8].
  EXPECT_EQ(TkWstringToString(narrow, sizeof narrow, u"Gr\u00fc\u00dfe"), PRO_TK_NO_ERROR);
  EXPECT_STREQ(narrow, "Gr\xc3\xbc\xc3\x9f" "e");
  // With room for only 7 bytes the conversion is refused and the buffer is left as an empty
  // string.
  EXPECT_EQ(TkWstringToString(narrow, 7, u"Gr\u00fc\u00dfe"), PRO_TK_BAD_INPUTS) << "7 bytes and the terminator";
  EXPECT_STREQ(narrow, "");
  // Four char16_t hold "abc" and the terminator; "abcd" needs five, and a null source is refused.
  EXPECT_EQ(TkStringToWstring(wide, 4, "abc"), PRO_TK_NO_ERROR);
  EXPECT_EQ(std::u16string(wide), u"abc");
  EXPECT_EQ(TkStringToWstring(wide, 4, "abcd"), PRO_TK_BAD_INPUTS);
  EXPECT_EQ(TkStringToWstring(wide, 4, nullptr), PRO_TK_BAD_INPUTS);
}

TEST_F(SessionTest, LayersGiveNamesStatusAndItems) {
  // SHOWN holds the feature HOLE; HIDDEN holds the part itself and quilt 57. Names come back in
  // building order, so names[1] is HIDDEN.
  sim::Model& part = sim::ModelBuilder::Part(u"p")
                         .Feature(u"HOLE", sim::kFeatureHole)
                         .Layer(u"SHOWN", PRO_LAYER_DISPLAY_SHOWN, {sim::LayerRef::Feature(u"HOLE")})
                         .Layer(u"HIDDEN", PRO_LAYER_DISPLAY_HIDDEN,
                                {sim::LayerRef::Self(), sim::LayerRef::Item(PRO_ITEM_QUILT, 57)})
                         .Build();
  ProName* names = nullptr;
  int count = 0;
  ASSERT_EQ(ProMdlLayerNamesGetR19(part.Handle(), &names, &count), PRO_TK_NO_ERROR);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(std::u16string(names[1]), u"HIDDEN");
  ProLayer layer;
  ASSERT_EQ(ProMdlLayerGet(part.Handle(), names[1], &layer), PRO_TK_NO_ERROR);
  // Every array these calls hand out must go to ProArrayFree, else the fixture's TearDown fails.
  EXPECT_EQ(ProArrayFree(&names), PRO_TK_NO_ERROR);
  int status = 0;
  ASSERT_EQ(ProLayerDisplaystatusGet(&layer, &status), PRO_TK_NO_ERROR);
  EXPECT_EQ(status, PRO_LAYER_DISPLAY_HIDDEN);
  ProLayerItem* items = nullptr;
  ASSERT_EQ(ProLayerItemsGet(&layer, &items, &count), PRO_TK_NO_ERROR);
  ASSERT_EQ(count, 2);
  // The Self reference reads back as a part item carrying the part's id.
  EXPECT_EQ(items[0].type, PRO_ITEM_PART);
  EXPECT_EQ(items[0].id, part.Id());
  EXPECT_EQ(items[1].id, 57);
  EXPECT_EQ(ProArrayFree(&items), PRO_TK_NO_ERROR);
  ProName name;
  // A layer also answers as a model item for its name.
  ASSERT_EQ(ProModelitemNameGet(&layer, name), PRO_TK_NO_ERROR);
  EXPECT_EQ(std::u16string(name), u"HIDDEN");
  EXPECT_EQ(ProMdlLayerGet(part.Handle(), u"NONE", &layer), PRO_TK_E_NOT_FOUND);
}

TEST_F(SessionTest, MaterialPropertiesComeWithTheirUnits) {
  // Steel's density comes with the unit tonne/mm^3; a Poisson ratio has none, and property 99 is
  // unknown.
  sim::Model& part = sim::ModelBuilder::Part(u"p").Material(sim::Material::Steel()).Build();
  ProName name;
  ASSERT_EQ(ProPartMaterialNameGet(part.Handle(), name), PRO_TK_NO_ERROR);
  ProMaterialdata data;
  ASSERT_EQ(ProPartMaterialdataGet(part.Handle(), name, &data), PRO_TK_NO_ERROR);
  ProModelitem material;
  ASSERT_EQ(ProModelitemByNameInit(part.Handle(), PRO_ITEM_MATERIAL, name, &material), PRO_TK_NO_ERROR);
  ProParamvalue value;
  ProUnititem unit;
  ProLine expression;
  ASSERT_EQ(ProMaterialPropertyGet(&material, PRO_MATPROP_MASS_DENSITY, &value, &unit), PRO_TK_NO_ERROR);
  EXPECT_EQ(value.type, PRO_PARAM_DOUBLE);
  EXPECT_DOUBLE_EQ(value.doubleValue, part.Density());
  ASSERT_EQ(ProUnitExpressionGet(&unit, expression), PRO_TK_NO_ERROR);
  EXPECT_EQ(std::u16string(expression), u"tonne/mm^3");
  ASSERT_EQ(ProMaterialPropertyGet(&material, PRO_MATPROP_POISSON_RATIO, &value, &unit), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProUnitExpressionGet(&unit, expression), PRO_TK_E_NOT_FOUND) << "a ratio has no unit";
  EXPECT_EQ(ProMaterialPropertyGet(&material, 99, &value, &unit), PRO_TK_E_NOT_FOUND);
}

TEST_F(SessionTest, AMaterialNameThePartDoesNotDefineIsNotFound) {
  sim::Model& none = sim::ModelBuilder::Part(u"bare").Build();
  // The current material names one the part does not define: its name reads back, but its data and
  // item are not found and the density is 0.
  sim::Model& ghost = sim::ModelBuilder::Part(u"ghost").CurrentMaterial(u"UNOBTAINIUM").Build();
  ProName name;
  // A part built with no material has no material name.
  EXPECT_EQ(ProPartMaterialNameGet(none.Handle(), name), PRO_TK_E_NOT_FOUND);
  ASSERT_EQ(ProPartMaterialNameGet(ghost.Handle(), name), PRO_TK_NO_ERROR);
  ProMaterialdata data;
  ProModelitem item;
  EXPECT_EQ(ProPartMaterialdataGet(ghost.Handle(), name, &data), PRO_TK_E_NOT_FOUND);
  EXPECT_EQ(ProModelitemByNameInit(ghost.Handle(), PRO_ITEM_MATERIAL, name, &item), PRO_TK_E_NOT_FOUND);
  EXPECT_EQ(ghost.Density(), 0);
}

TEST_F(SessionTest, UnitSystemsByNameAndLengthUnit) {
  struct Case {
    const char16_t* unit;
    const char16_t* system;
  };
  // Each length unit picks its system by name; micron gets "Custom (micron)". The system type is
  // checked only for success.
  for (const Case& c : {Case{u"mm", u"millimeter Newton Second (mmNs)"},
                        Case{u"in", u"Inch lbm Second (Pro/E Default)"}, Case{u"micron", u"Custom (micron)"}}) {
    sim::Model& part = sim::ModelBuilder::Part(c.unit).Units(sim::UnitSystem::ForLengthUnit(c.unit)).Build();
    ProUnitsystem system;
    ProUnititem unit;
    int type = 0;
    ASSERT_EQ(ProMdlPrincipalunitsystemGet(part.Handle(), &system), PRO_TK_NO_ERROR);
    EXPECT_EQ(std::u16string(system.name), c.system);
    EXPECT_EQ(ProUnitsystemTypeGet(&system, &type), PRO_TK_NO_ERROR);
    ASSERT_EQ(ProUnitsystemUnitGet(&system, PRO_UNITTYPE_LENGTH, &unit), PRO_TK_NO_ERROR);
    EXPECT_EQ(std::u16string(unit.name), c.unit);
  }
  // A part without units has no principal unit system.
  sim::Model& none = sim::ModelBuilder::Part(u"none").NoUnits().Build();
  ProUnitsystem system;
  EXPECT_EQ(ProMdlPrincipalunitsystemGet(none.Handle(), &system), PRO_TK_E_NOT_FOUND);
}

TEST_F(SessionTest, FeaturesAndTheirNamesStatusAndHiddenFlag) {
  // Subtype, Status and Hidden apply to the feature added just before them; kFeatureDatumCurve
  // reads back as the type name "DATUM CURVE".
  sim::Model& part = sim::ModelBuilder::Part(u"p")
                         .Feature(u"CURVE1", sim::kFeatureDatumCurve)
                         .Subtype(u"Sketched Curve")
                         .Status(sim::kFeatureSuppressed)
                         .Hidden()
                         .Build();
  ProFeature feature;
  ASSERT_EQ(ProFeatureInit(part.Handle(), part.Features()[0]->id, &feature), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProFeatureInit(part.Handle(), 999, &feature), PRO_TK_E_NOT_FOUND);
  ProName text;
  int status = 0;
  bool hidden = false;
  ASSERT_EQ(ProFeatureSubtypeGet(&feature, text), PRO_TK_NO_ERROR);
  EXPECT_EQ(std::u16string(text), u"Sketched Curve");
  ASSERT_EQ(ProFeatureTypenameGet(&feature, text), PRO_TK_NO_ERROR);
  EXPECT_EQ(std::u16string(text), u"DATUM CURVE");
  ASSERT_EQ(ProModelitemNameGet(&feature, text), PRO_TK_NO_ERROR);
  EXPECT_EQ(std::u16string(text), u"CURVE1");
  ASSERT_EQ(ProFeatureStatusGet(&feature, &status), PRO_TK_NO_ERROR);
  EXPECT_EQ(status, sim::kFeatureSuppressed);
  ASSERT_EQ(ProModelitemIsHidden(&feature, &hidden), PRO_TK_NO_ERROR);
  EXPECT_TRUE(hidden);
}

}  // namespace
