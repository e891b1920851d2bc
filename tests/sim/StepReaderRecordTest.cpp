// What the STEP reader could not read, or read without a word but would
// turn into something the file does not say, decides a read: one value
// changed in a fixture at a time. Where the transfer of the file's shapes
// uses the entity (their geometry and topology, the placements of
// components, the units of their contexts), the file is refused naming the
// entity and what is wrong with it; a component that would be dropped is
// refused naming it; anywhere else the file reads with the geometry of the
// whole fixture and one warning that says what the user loses, and a part
// of the reader that reads the whole file (layers, materials, document
// references) never meets the flaw.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sim/creo/SessionStepRules.h"
#include "sim/step/StepReadError.h"
#include "sim/step/parent/ReadStepFile.h"
#include "tests/common/StepText.h"
#include "tests/common/StepTextEdits.h"
#include "tests/sim/StepDocumentGeometry.h"
#include "tests/sim/StepFileTest.h"

namespace sim {
using namespace simstep;
namespace {

using step_text::DataText;
using step_text::ReplaceEntity;

using Change = std::function<std::string(const std::string&)>;

Change Entity(const std::string& number, const std::string& entity) {
  return [=](const std::string& text) { return ReplaceEntity(text, number, "#" + number + " = " + entity + ";"); };
}

// A text in a font the reader does not take as a font, among a
// representation's items (as files of other systems write a note on a
// part), and the same file without it.
const char* const kText =
    "#9000 = TEXT_LITERAL('','note',#9002,'baseline left',.RIGHT.,#9001);\n"
    "#9001 = DRAUGHTING_PRE_DEFINED_TEXT_FONT('ISO 3098');\n"
    "#9002 = AXIS2_PLACEMENT_3D('',#12,#13,#14);\n";

// A sheet of one face in a shape representation that lists a text among
// its items.
std::string SheetWithText(bool text) {
  StepText s;
  const int sheet = s.SurfaceModel(s.Shell(false, {s.PolygonFace({{0, 0, 0}, {4, 0, 0}, {0, 3, 0}}, {0, 0, 1})}));
  if (!text) return s.File("SHEET", "SHAPE_REPRESENTATION", {sheet});
  const int font = s.Add("DRAUGHTING_PRE_DEFINED_TEXT_FONT('ISO 3098')");
  const int place = s.Add("AXIS2_PLACEMENT_3D(''," + StepText::Ref(s.CartesianPoint({0, 0, 0})) + "," +
                          StepText::Ref(s.Direction({0, 0, 1})) + "," + StepText::Ref(s.Direction({1, 0, 0})) + ")");
  const int note = s.Add("TEXT_LITERAL('','note'," + StepText::Ref(place) + ",'baseline left',.RIGHT.," +
                         StepText::Ref(font) + ")");
  return s.File("SHEET", "SHAPE_REPRESENTATION", {sheet, note});
}

struct Case {
  const char* what;
  std::string fixture;  // a file of tests/data, or the whole text of a file the test writes
  Change change;        // the fixture as it is without one
  // The refusal, whole; empty where the file reads with the fixture's
  // geometry and these warnings.
  std::string refusal;
  std::vector<std::string> warnings = {};
  std::function<void(const StepDocument&)> also = {};
};

using StepReaderRecord = StepFileTest;

const StepProduct& Root(const StepDocument& document) { return document.products[document.root]; }

TEST_F(StepReaderRecord, EachFlawRefusesNamingItsEntityOrReadsWholeWithAWarning) {
  const std::string inchLayer = "PRESENTATION_LAYER_ASSIGNMENT";
  const auto layerNotApplied = [](const StepDocument& read) {
    EXPECT_TRUE(Root(read).features[0].layers.empty()) << "the layer left out is applied";
    EXPECT_EQ(Root(read).features[2].layers, std::vector<std::u16string>{u"L_QUILT"});
  };
  const Case cases[] = {
      // The reader cannot read a value of the shapes' geometry: transferred
      // as read, the void moves out of the box, a face flips, a circle
      // becomes a point, or the reader crashes on an entity it emptied.
      {"a $ for a coordinate of the void's centre", "brep-hollow.step", Entity("354", "CARTESIAN_POINT('',(10.,10.,$))"),
       "the STEP reader cannot take #354 CARTESIAN_POINT: Parameter n0.3 (coordinates) not a Real"},
      {"a $ for a face's same_sense", "brep-hollow.step", Entity("17", "ADVANCED_FACE('',(#18),#32,$)"),
       "the STEP reader cannot take #17 ADVANCED_FACE: Parameter n0.4 (same_sense) not a Boolean. It was set to true"},
      {"a $ for a vector's magnitude", "brep-hollow.step", Entity("29", "VECTOR('',#30,$)"),
       "the STEP reader cannot take #29 VECTOR: Parameter n0.3 (magnitude) not a Real"},
      {"a $ for a sphere's radius", "brep-hollow.step", Entity("352", "SPHERICAL_SURFACE('',#353,$)"),
       "the STEP reader cannot take #352 SPHERICAL_SURFACE: Parameter n0.3 (radius) not a Real"},
      {"a $ for a circle's radius", "assembly-sweep.step", Entity("109", "CIRCLE('',#110,$)"),
       "the STEP reader cannot take #109 CIRCLE: Parameter n0.3 (radius) not a Real"},
      {"a solid without its name", "assembly.step", Entity("45", "MANIFOLD_SOLID_BREP(#46)"),
       "the STEP reader cannot take #45 MANIFOLD_SOLID_BREP: Count of Parameters is not 2 for manifold_solid_brep"},
      {"a line without its vector", "brep-hollow.step", Entity("27", "LINE('',#28)"),
       "the STEP reader cannot take #27 LINE: Count of Parameters is not 3 for line"},
      {"an axis placement without its reference direction", "brep-hollow.step",
       Entity("33", "AXIS2_PLACEMENT_3D('',#34,#35)"),
       "the STEP reader cannot take #33 AXIS2_PLACEMENT_3D: Count of Parameters is not 4 for axis2_placement_3d"},
      {"a vertex without its name", "brep-hollow.step", Entity("22", "VERTEX_POINT(#23)"),
       "the STEP reader cannot take #22 VERTEX_POINT: Count of Parameters is not 2 for vertex_point"},
      {"a direction without its name", "brep-hollow.step", Entity("30", "DIRECTION((0.,0.,1.))"),
       "the STEP reader cannot take #30 DIRECTION: Count of Parameters is not 2 for direction"},
      {"a face's outer bound without its orientation", "assembly-sweep.step", Entity("63", "FACE_OUTER_BOUND('',#64)"),
       "the STEP reader cannot take #63 FACE_OUTER_BOUND: Count of Parameters is not 3 for face_outer_bound"},
      // ... of a placement: the component or the mapped shape moved.
      {"a $ in a component's placement point", "assembly.step", Entity("20", "CARTESIAN_POINT('',($,0.,0.))"),
       "the STEP reader cannot take #20 CARTESIAN_POINT: Parameter n0.1 (coordinates) not a Real"},
      {"a $ in a component's placement direction", "assembly.step", Entity("22", "DIRECTION('',($,1.,0.))"),
       "the STEP reader cannot take #22 DIRECTION: Parameter n0.1 (direction_ratios) not a Real"},
      {"a $ in a mapped item's target placement", "assembly-sweep.step", Entity("103", "CARTESIAN_POINT('',(0.,0.,$))"),
       "the STEP reader cannot take #103 CARTESIAN_POINT: Parameter n0.3 (coordinates) not a Real"},
      // ... of a unit: the whole part scaled, or a unit without a name.
      {"a $ for the inch's conversion factor", "part-two-bodies-inch.step",
       Entity("613", "LENGTH_MEASURE_WITH_UNIT($,#614)"),
       "the STEP reader cannot take #611 (CONVERSION_BASED_UNIT,LENGTH_UNIT,NAMED_UNIT): its conversion factor #613 "
       "LENGTH_MEASURE_WITH_UNIT is not a positive number, so the unit's size is unknown"},
      {"a conversion factor of 0", "part-two-bodies-inch.step", Entity("613", "LENGTH_MEASURE_WITH_UNIT(0.,#614)"),
       "the STEP reader cannot take #611 (CONVERSION_BASED_UNIT,LENGTH_UNIT,NAMED_UNIT): its conversion factor #613 "
       "LENGTH_MEASURE_WITH_UNIT is not a positive number, so the unit's size is unknown"},
      {"a negative conversion factor", "part-two-bodies-inch.step",
       Entity("613", "LENGTH_MEASURE_WITH_UNIT(LENGTH_MEASURE(-25.4),#614)"),
       "the STEP reader cannot take #611 (CONVERSION_BASED_UNIT,LENGTH_UNIT,NAMED_UNIT): its conversion factor #613 "
       "LENGTH_MEASURE_WITH_UNIT is not a positive number, so the unit's size is unknown"},
      {"a length unit named $", "part-two-bodies-inch.step",
       Entity("611", "( CONVERSION_BASED_UNIT($,#613) LENGTH_UNIT() NAMED_UNIT(#612) )"),
       "the STEP reader cannot take #611 (CONVERSION_BASED_UNIT,LENGTH_UNIT,NAMED_UNIT): Parameter n0.1 (name) not a "
       "quoted String"},
      // The reader records nothing, and places the component at the
      // origin.
      {"a transformation whose placement is a point", "assembly.step",
       Entity("388", "ITEM_DEFINED_TRANSFORMATION('','',#11,#20)"),
       "the STEP reader cannot take #388 ITEM_DEFINED_TRANSFORMATION: its placement #20 CARTESIAN_POINT is no "
       "AXIS2_PLACEMENT_3D, so the reader would place the shape as if it had none"},
      {"a relationship whose transformation is a point", "assembly.step",
       Entity("387",
              "( REPRESENTATION_RELATIONSHIP('','',#44,#10) REPRESENTATION_RELATIONSHIP_WITH_TRANSFORMATION(#20) "
              "SHAPE_REPRESENTATION_RELATIONSHIP() )"),
       "the STEP reader cannot take #387 (REPRESENTATION_RELATIONSHIP,REPRESENTATION_RELATIONSHIP_WITH_TRANSFORMATION,"
       "SHAPE_REPRESENTATION_RELATIONSHIP): its transformation #20 CARTESIAN_POINT is neither an "
       "ITEM_DEFINED_TRANSFORMATION nor a CARTESIAN_TRANSFORMATION_OPERATOR_3D, so the reader would place the shape "
       "as if it had none"},
      // A component the reader drops, of 28 faces 22 left.
      {"a $ for a component's assembly", "assembly.step",
       Entity("390", "NEXT_ASSEMBLY_USAGE_OCCURRENCE('2','=>[0:1:1:1]','',$,#39,$)"),
       "the STEP reader cannot take #390 NEXT_ASSEMBLY_USAGE_OCCURRENCE (the component \"PLATE\"): Parameter n0.4 "
       "(product_definition_relationship.relating_product_definition) not an Entity"},
      {"a $ for a placement's component", "assembly.step", Entity("386", "CONTEXT_DEPENDENT_SHAPE_REPRESENTATION(#387,$)"),
       "the STEP reader cannot take #386 CONTEXT_DEPENDENT_SHAPE_REPRESENTATION (the placement of a component): "
       "Parameter n0.2 (represented_product_relation) not an Entity"},
      {"a component whose product has no shape", "assembly.step",
       [](const std::string& text) {
         return step_text::ReplaceLine(ReplaceEntity(text, "421", "#421 = ADVANCED_BREP_SHAPE_REPRESENTATION('',(#11),#520);"),
                                       "#414 = ", "");
       },
       "the STEP reader would drop the component #529 NEXT_ASSEMBLY_USAGE_OCCURRENCE (\"PIN\" in \"SUB\"): the "
       "product \"PIN\" has no shape"},
      // What the reader reads across the whole file: left alone, it
      // crashes on a layer named $ and on a density's unit with a $, and
      // applies a layer it says it left out.
      {"a layer named $", "part-two-bodies-inch.step",
       Entity("619", inchLayer + "($,'visible',(#15))"), "",
       {"#619 PRESENTATION_LAYER_ASSIGNMENT left out: a layer is not applied: Parameter n0.1 (name) not a quoted String"},
       layerNotApplied},
      {"a $ among a layer's items", "part-two-bodies-inch.step",
       Entity("619", inchLayer + "('L_BODY','visible',(#15,$))"), "",
       {"#619 PRESENTATION_LAYER_ASSIGNMENT left out: the layer \"L_BODY\" is not applied: Parameter n0.2 "
        "(assigned_items) not an Entity"},
       layerNotApplied},
      {"a $ among a density's units", "part-two-bodies-inch.step", Entity("623", "DERIVED_UNIT((#624,$))"), "",
       {"#633 PROPERTY_DEFINITION_REPRESENTATION left out: a property of the product \"TWOBODY\" (a material, a "
        "density) is not read, as #623 DERIVED_UNIT could not be read: Parameter n0.2 (element) not an Entity"},
       [](const StepDocument& read) {
         EXPECT_EQ(Root(read).material, u"STEEL");
         EXPECT_EQ(Root(read).density, 0);
       }},
      {"a density of $", "part-two-bodies-inch.step",
       Entity("629", "MEASURE_REPRESENTATION_ITEM('density',POSITIVE_RATIO_MEASURE($),#623)"), "",
       {"#633 PROPERTY_DEFINITION_REPRESENTATION left out: a property of the product \"TWOBODY\" (a material, a "
        "density) is not read, as #629 MEASURE_REPRESENTATION_ITEM could not be read: its measure is not a positive "
        "number, so the property's value is unknown"},
       [](const StepDocument& read) {
         EXPECT_EQ(Root(read).material, u"STEEL");
         EXPECT_EQ(Root(read).density, 0);
       }},
      {"a $ among a product's documents", "brep-hollow.step",
       [](const std::string& text) {
         return step_text::InsertBefore(
             ReplaceEntity(text, "5", "#5 = PRODUCT_DEFINITION_WITH_ASSOCIATED_DOCUMENTS('design','',#6,#9,($,#9001));"),
             "#9 = ",
             "#9001 = DOCUMENT_FILE('hollow-drawing','hollow-drawing','',#9002,'','');\n#9002 = DOCUMENT_TYPE('');\n");
       },
       "",
       {"#5 PRODUCT_DEFINITION_WITH_ASSOCIATED_DOCUMENTS could not be read whole, so the documents it lists are left "
        "out: Parameter n0.1 (product_context) not an Entity"}},
      // Harmless flaws, refused for nothing: a text in the representation
      // of a part's shape, the frame of reference of a context.
      {"a text in a predefined font among the items of a solid's representation", "brep-hollow.step",
       [](const std::string& text) {
         return step_text::InsertBefore(
             step_text::ReplaceLine(text, "#10 = ", "#10 = SHAPE_REPRESENTATION('',(#11,#15,#9000),#357);"), "#11 = ",
             kText);
       },
       "", {"#9000 TEXT_LITERAL, an annotation, left out: Parameter n0.6 (font) : Entity has illegal type"}},
      {"a text in a predefined font among the items of a sheet's representation", SheetWithText(false),
       [](const std::string&) { return SheetWithText(true); }, "",
       {"#139 TEXT_LITERAL, an annotation, left out: Parameter n0.6 (font) : Entity has illegal type"}},
      {"a product context's frame of reference $", "assembly.step", Entity("8", "PRODUCT_CONTEXT('',$,'mechanical')"), "",
       {"#8 PRODUCT_CONTEXT left out: Parameter n0.2 (frame_of_reference) not an Entity"}},
      {"a product definition's frame of reference $", "assembly.step", Entity("5", "PRODUCT_DEFINITION('design','',#6,$)"),
       "", {"#5 PRODUCT_DEFINITION, which names a product, could not be read whole: Parameter n0.4 (frame_of_reference) "
            "not an Entity"}},
  };
  std::map<std::string, std::string> geometryOf;  // each fixture's, read whole
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool data = c.fixture.find('\n') == std::string::npos;
    const std::string whole = data ? DataText(c.fixture.c_str()) : c.fixture;
    const std::string changed = c.change(whole);
    ASSERT_NE(changed, whole);
    try {
      const StepDocument read = ReadStepFile(Write(changed), SessionStepRules());
      EXPECT_EQ(c.refusal, "") << "read, not refused";
      EXPECT_EQ(read.warnings, c.warnings);
      if (!geometryOf.count(whole)) geometryOf[whole] = StepDocumentGeometry(ReadStepFile(Write(whole), SessionStepRules()));
      EXPECT_EQ(StepDocumentGeometry(read), geometryOf[whole]);
      if (c.also) c.also(read);
    } catch (const StepReadError& error) {
      EXPECT_EQ(error.what(), c.refusal);
    }
  }
}

}  // namespace
}  // namespace sim
