// STEP files open as the session's parts and assemblies: products, the
// file's length unit, layers and material, and a part's geometry equal to
// what OpenCASCADE reads from the file.
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "creo/Handles.h"
#include "sim/creo/GeomModel.h"
#include "sim/creo/GeomModelState.h"
#include "sim/creo/GeomPresentation.h"
#include "sim/creo/SessionStepRules.h"
#include "sim/step/StepReadError.h"
#include "sim/step/child/StepFileCheck.h"
#include "sim/step/parent/ReadStepFile.h"
#include "tests/common/StepText.h"
#include "tests/common/StepTextEdits.h"
#include "tests/common/StepTranslators.h"
#include "tests/sim/StepDocumentGeometry.h"
#include "tests/sim/StepFileTest.h"

namespace sim {
using namespace simstep;
namespace {

std::string DataFile(const char* name) { return std::string(std::getenv("QX_TEST_DATA")) + "/" + name; }

// OpenCASCADE's own reading of the file, in the given unit.
TopoDS_Shape ReadPlain(const std::string& path, const char* unit) {
  InitStepTranslators();
  Interface_Static::SetCVal("xstep.cascade.unit", unit);
  STEPControl_Reader reader;
  EXPECT_EQ(reader.ReadFile(path.c_str()), IFSelect_RetDone);
  reader.TransferRoots();
  Interface_Static::SetCVal("xstep.cascade.unit", "MM");
  return reader.OneShape();
}

TEST(StepReader, APartKeepsItsBodiesShellsWiresLayersMaterialAndUnit) {
  const StepDocument doc = ReadStepFile(DataFile("part-two-bodies-inch.step"), SessionStepRules());
  EXPECT_EQ(doc.lengthUnit, u"in");
  ASSERT_EQ(doc.products.size(), 1u);
  const StepProduct& part = doc.products[doc.root];
  EXPECT_EQ(part.name, u"TWOBODY");
  EXPECT_FALSE(part.assembly);
  EXPECT_EQ(part.material, u"STEEL");
  EXPECT_DOUBLE_EQ(part.density, 7.85);
  ASSERT_EQ(part.features.size(), 5u);
  using Kind = StepFeature::Kind;
  const Kind kinds[] = {Kind::kSolid, Kind::kSolid, Kind::kQuilt, Kind::kCurve, Kind::kCurve};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(part.features[i].kind, kinds[i]) << i;
  EXPECT_EQ(part.features[0].layers, std::vector<std::u16string>{u"L_BODY"});
  EXPECT_TRUE(part.features[1].layers.empty());
  EXPECT_EQ(part.features[2].layers, std::vector<std::u16string>{u"L_QUILT"});

  const std::unique_ptr<GeomModel> model = StepPartModel(part);
  const GeomModelState& state = model->State();
  ASSERT_EQ(state.shells.size(), 2u) << "two bodies: two disjoint outer shells of one solid geometry";
  EXPECT_TRUE(state.shells[0].outer && state.shells[1].outer);
  ASSERT_EQ(state.quilts.size(), 1u);
  EXPECT_EQ(state.quilts[0]->surfaces.size(), 2u);
  ASSERT_EQ(state.curves.size(), 2u);
  EXPECT_TRUE(state.curves[0]->composite);
  EXPECT_EQ(state.curves[0]->components.size(), 3u);
  EXPECT_FALSE(state.curves[1]->composite);

  // The same counts and volume as OpenCASCADE's reading, in the file's inches.
  const TopoDS_Shape plain = ReadPlain(DataFile("part-two-bodies-inch.step"), "INCH");
  TopoDS_Compound solids;
  BRep_Builder builder;
  builder.MakeCompound(solids);
  for (TopExp_Explorer it(plain, TopAbs_SOLID); it.More(); it.Next()) builder.Add(solids, it.Current());
  const TopoDS_Shape split = SplitClosedFaces(solids);
  TopTools_IndexedMapOfShape faces, edges;
  TopExp::MapShapes(split, TopAbs_FACE, faces);
  TopExp::MapShapes(split, TopAbs_EDGE, edges);
  for (TopExp_Explorer it(plain, TopAbs_SHELL, TopAbs_SOLID); it.More(); it.Next())
    TopExp::MapShapes(SplitClosedFaces(it.Current()), TopAbs_EDGE, edges);
  int realEdges = 0;
  for (int i = 1; i <= edges.Extent(); ++i) realEdges += !BRep_Tool::Degenerated(TopoDS::Edge(edges(i)));
  EXPECT_EQ(static_cast<int>(state.solidSurfaces.size()), faces.Extent());
  EXPECT_EQ(static_cast<int>(state.edges.size()), realEdges) << "the bodies' and the shell's";
  GProp_GProps ours, theirs;
  BRepGProp::VolumeProperties(state.solid, ours);
  BRepGProp::VolumeProperties(solids, theirs);
  EXPECT_NEAR(ours.Mass(), theirs.Mass(), 1e-9 * theirs.Mass());
  EXPECT_NEAR(ours.Mass(), 4 * 3 * 2 + M_PI * 3, 1e-6);
}

TEST(StepReader, AnAssemblyKeepsItsTreeSharedPartsAndPlacements) {
  const StepDocument doc = ReadStepFile(DataFile("assembly.step"), SessionStepRules());
  EXPECT_EQ(doc.lengthUnit, u"mm");
  const StepProduct& top = doc.products[doc.root];
  EXPECT_EQ(top.name, u"ASM");
  ASSERT_TRUE(top.assembly);
  ASSERT_EQ(top.components.size(), 4u);
  const auto& product = [&](int c) -> const StepProduct& { return doc.products[top.components[c].product]; };
  EXPECT_EQ(product(0).name, u"PLATE");
  EXPECT_EQ(top.components[0].product, top.components[1].product) << "one part, placed twice";
  EXPECT_EQ(product(2).name, u"SUB");
  ASSERT_TRUE(product(2).assembly);
  ASSERT_EQ(product(2).components.size(), 1u);
  EXPECT_EQ(doc.products[product(2).components[0].product].name, u"PIN");
  EXPECT_EQ(product(3).name, u"MULTI");
  EXPECT_FALSE(product(3).assembly) << "its children are unnamed shapes of its own";
  EXPECT_EQ(product(3).features.size(), 2u);

  // The turned plate: its x axis along y, its y axis along -x, moved by 30 in x.
  const auto& m = top.components[1].transform;
  const double expected[4][4] = {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {30, 0, 0, 1}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(m[r][c], expected[r][c], 1e-12) << r << "," << c;
  EXPECT_NEAR(top.components[2].transform[3][2], 2, 1e-12);
}

// Named axis placements of a product's representation are its coordinate
// systems; the unnamed ones a writer puts everywhere are not.
TEST(StepReader, NamedAxisPlacementsAreTheProductsCoordinateSystems) {
  const StepDocument doc = ReadStepFile(DataFile("assembly-nested.step"), SessionStepRules());
  std::map<std::u16string, std::vector<const StepFeature*>> csysOf;
  for (const StepProduct& product : doc.products)
    for (const StepFeature& feature : product.features)
      if (feature.kind == StepFeature::Kind::kCsys) csysOf[product.name].push_back(&feature);
  ASSERT_EQ(csysOf.size(), 2u);
  ASSERT_EQ(csysOf[u"TOP"].size(), 1u);
  EXPECT_EQ(csysOf[u"TOP"][0]->name, u"CS_TOP");
  EXPECT_TRUE(csysOf[u"TOP"][0]->layers.empty());
  ASSERT_EQ(csysOf[u"BLOCK"].size(), 1u);
  EXPECT_EQ(csysOf[u"BLOCK"][0]->name, u"CS_BLOCK");
  EXPECT_EQ(csysOf[u"BLOCK"][0]->layers, std::vector<std::u16string>{u"DATUMS"});

  // Two distinct products share the name SPACER; the reader keeps both.
  int spacers = 0;
  for (const StepProduct& product : doc.products) spacers += product.name == u"SPACER";
  EXPECT_EQ(spacers, 2);
}

TEST(StepReader, AFileThatCantBeReadIsAnError) {
  EXPECT_THROW(ReadStepFile(DataFile("no-such-file.step"), SessionStepRules()), StepReadError);
}

// The faces of the part's solid geometry, as the session builds it.
std::size_t SolidFaces(const StepDocument& doc) {
  return StepPartModel(doc.products[doc.root])->State().solidSurfaces.size();
}

class StepReaderFiles : public StepFileTest {
 protected:
  // What reading the text says when it refuses it; "read" when it reads.
  std::string Refusal(const std::string& text) {
    try {
      ReadStepFile(Write(text), SessionStepRules());
      return "read";
    } catch (const StepReadError& error) {
      return error.what();
    }
  }
};

// The reader cannot read these entities whole, and the shapes of the
// file's product reach none of them (styles, annotations and layers only
// refer to shapes): the file is not refused for one of them; it is left
// out with a warning, and the part reads face for face.
TEST_F(StepReaderFiles, EntitiesNoShapeReachesAreLeftOutWithAWarning) {
  using Ref = std::string;
  struct Case {
    const char* what;
    // Adds entities around the solid; the warning expected.
    std::function<std::string(StepText&, const Ref& solid)> add;
  };
  const auto styled = [](StepText& s, const Ref& item, const std::string& style) {
    const int assignment = s.Add("PRESENTATION_STYLE_ASSIGNMENT((" + style + "))");
    const int styledItem = s.Add("STYLED_ITEM('',(" + StepText::Ref(assignment) + ")," + item + ")");
    s.Add("MECHANICAL_DESIGN_GEOMETRIC_PRESENTATION_REPRESENTATION('',(" + StepText::Ref(styledItem) + "),#10)");
  };
  const Case cases[] = {
      {"a point style whose marker is a predefined symbol",
       [&](StepText& s, const Ref& solid) {
         const int colour = s.Add("COLOUR_RGB('',1.,0.,0.)");
         const int marker = s.Add("PRE_DEFINED_POINT_MARKER_SYMBOL('asterisk')");
         const int style = s.Add("POINT_STYLE(''," + StepText::Ref(marker) + ",POSITIVE_LENGTH_MEASURE(1.)," +
                                 StepText::Ref(colour) + ")");
         styled(s, solid, StepText::Ref(style));
         return StepText::Ref(style) + " POINT_STYLE, a style, left out: Parameter n0.2 (marker) : Entity has illegal type";
       }},
      {"a text in a predefined font",
       [](StepText& s, const Ref&) {
         const int font = s.Add("DRAUGHTING_PRE_DEFINED_TEXT_FONT('ISO 3098')");
         const int placement = s.Add("AXIS2_PLACEMENT_3D(''," + StepText::Ref(s.CartesianPoint({0, 0, 0})) + "," +
                                     StepText::Ref(s.Direction({0, 0, 1})) + "," +
                                     StepText::Ref(s.Direction({1, 0, 0})) + ")");
         const int text = s.Add("TEXT_LITERAL('','note'," + StepText::Ref(placement) + ",'baseline left',.RIGHT.," +
                                StepText::Ref(font) + ")");
         s.Add("DRAUGHTING_MODEL(''," + StepText::List({text}) + ",#10)");
         return StepText::Ref(text) + " TEXT_LITERAL, an annotation, left out: Parameter n0.6 (font) : Entity has illegal type";
       }},
      {"a curve style without a font",
       [&](StepText& s, const Ref& solid) {
         const int colour = s.Add("COLOUR_RGB('',0.,0.,1.)");
         const int style = s.Add("CURVE_STYLE('',$,POSITIVE_LENGTH_MEASURE(0.1)," + StepText::Ref(colour) + ")");
         styled(s, solid, StepText::Ref(style));
         return StepText::Ref(style) + " CURVE_STYLE, a style, left out: Parameter n0.2 (curve_font) not an Entity";
       }},
      {"a $ among a layer's items",
       [](StepText& s, const Ref& solid) {
         const int layer = s.Add("PRESENTATION_LAYER_ASSIGNMENT('L1',''," "(" + solid + ",$))");
         return StepText::Ref(layer) + " PRESENTATION_LAYER_ASSIGNMENT left out: the layer \"L1\" is not applied: "
                                       "Parameter n0.2 (assigned_items) not an Entity";
       }},
      {"a representation holding a datum",
       [](StepText& s, const Ref&) {
         const int datum = s.Add("DATUM('A','',#7,.F.,'A')");
         const int representation = s.Add("REPRESENTATION(''," + StepText::List({datum}) + ",#10)");
         return StepText::Ref(representation) +
                " REPRESENTATION left out: Parameter n0.1 (representation_item) : Entity has illegal type";
       }},
      {"an oriented edge without its edge that nothing refers to",
       [](StepText& s, const Ref&) {
         const int edge = s.Add("ORIENTED_EDGE('',*,*,$,.T.)");
         return StepText::Ref(edge) + " ORIENTED_EDGE left out: Parameter n0.4 (edge_element) not an Entity";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StepText s;
    StepText::Shared shared;
    const int solid = s.Solid("BLOCK", s.Shell(true, s.CubeFaces({0, 0, 0}, 10, &shared)));
    const std::string warning = c.add(s, StepText::Ref(solid));
    const StepDocument doc = ReadStepFile(Write(s.File("PART", "ADVANCED_BREP_SHAPE_REPRESENTATION", {solid})), SessionStepRules());
    EXPECT_EQ(doc.warnings, std::vector<std::string>{warning});
    ASSERT_EQ(doc.products.size(), 1u);
    EXPECT_EQ(SolidFaces(doc), 6u);
  }
}

// A null that the transfer of the file's shapes follows still refuses the
// file, however the transfer reaches it: a face of a component two
// assemblies down, a face of a representation related to the product's.
// A file without a product refused for what it lacks, never for a loose
// entity, and a product that has no shape is named as such.
TEST_F(StepReaderFiles, ARefusalSaysWhyAndNamesOnlyWhatTheShapesReach) {
  const std::string hollow = step_text::DataText("brep-hollow.step");
  const std::string noSurface = step_text::ReplaceLine(hollow, "#17 = ", "#17 = ADVANCED_FACE('',(#18),$,.F.);");
  const std::string faceCannotBeTaken =
      "the STEP reader cannot take #17 ADVANCED_FACE: Parameter n0.3 (face_geometry) not an Entity";
  const std::string related = step_text::InsertBefore(
      step_text::ReplaceLine(noSurface, "#3 = ", "#3 = SHAPE_DEFINITION_REPRESENTATION(#4,#9990);"), "#9 = ",
      "#9990 = SHAPE_REPRESENTATION('',(#11),#357);\n"
      "#9991 = SHAPE_REPRESENTATION_RELATIONSHIP('','',#9990,#10);\n");
  const std::string loose = hollow.substr(0, hollow.find("DATA;") + 6) +
                            "#1 = DIRECTION('',(0.,0.,1.));\n#2 = AXIS2_PLACEMENT_3D('',$,#1,#1);\nENDSEC;\n"
                            "END-ISO-10303-21;\n";
  const struct {
    const char* what;
    std::string text;
    std::string says;
  } cases[] = {
      {"a face without a surface in a component", step_text::NestedAssembly(noSurface, 2), faceCannotBeTaken},
      {"a face without a surface in a related representation", related, faceCannotBeTaken},
      {"loose entities with a null, no product", loose,
       "the STEP file holds no product with a shape (a PRODUCT_DEFINITION whose shape a "
       "SHAPE_DEFINITION_REPRESENTATION gives), so there is nothing to read"},
      {"a product without a shape", step_text::ReplaceLine(hollow, "#3 = ", ""),
       "the product \"HOLLOW\" (#5 PRODUCT_DEFINITION) has no shape: no SHAPE_DEFINITION_REPRESENTATION gives its "
       "definition a shape representation, so there is nothing to read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Refusal(c.text), c.says);
  }
}

// A name the file gives in UTF-8, in the format's escapes or in bytes of
// ISO 8859-1 (as older exporters write an accented letter) is the same name
// in the session, whatever it names: a product, a coordinate system, a
// layer, a material. Read as UTF-8, a byte of ISO 8859-1 swallows the bytes
// after it ("HOL\xE9LOW" would be "HOL苏W"); a name in them is said once
// for its entity.
TEST_F(StepReaderFiles, NamesAreReadAsTheFileMeantThem) {
  const std::string part = step_text::DataText("part-two-bodies-inch.step");
  const struct {
    const char* what;
    std::string e;  // an e with an acute accent
    bool latin1;
  } spellings[] = {
      {"UTF-8", "\xC3\xA9", false},
      {"ISO 8859-1", "\xE9", true},
      {"the \\X\\ escape", "\\X\\E9", false},
      {"the \\X2\\ escape", "\\X2\\00E9\\X0\\", false},
  };
  const std::vector<std::pair<std::string, std::string>> named = {
      {"#7 = ", "#7 = PRODUCT('TWOBODY','TWOB@DY','',(#8));"},
      {"#11 = ", "#11 = AXIS2_PLACEMENT_3D('CS@',#12,#13,#14);"},
      {"#619 = ", "#619 = PRESENTATION_LAYER_ASSIGNMENT('L_B@DY','visible',(#15));"},
      {"#622 = ", "#622 = DESCRIPTIVE_REPRESENTATION_ITEM('ST@EL','steel');"},
  };
  for (const auto& spelling : spellings) {
    SCOPED_TRACE(spelling.what);
    std::string text = part;
    for (auto [start, line] : named) text = step_text::ReplaceLine(text, start, line.replace(line.find('@'), 1, spelling.e));
    const StepDocument doc = ReadStepFile(Write(text), SessionStepRules());
    const StepProduct& product = doc.products[doc.root];
    EXPECT_EQ(product.name, u"TWOB\u00E9DY");
    EXPECT_EQ(product.material, u"ST\u00E9EL");
    ASSERT_EQ(product.features.size(), 6u);
    EXPECT_EQ(product.features[0].layers, std::vector<std::u16string>{u"L_B\u00E9DY"});
    EXPECT_EQ(product.features[5].name, u"CS\u00E9");
    std::vector<std::string> expected;
    if (spelling.latin1) {
      for (const char* entity : {"#7 PRODUCT", "#11 AXIS2_PLACEMENT_3D", "#619 PRESENTATION_LAYER_ASSIGNMENT",
                                 "#622 DESCRIPTIVE_REPRESENTATION_ITEM"}) {
        expected.push_back(std::string(entity) + " holds a text in bytes that are not UTF-8 (");
      }
    }
    std::vector<std::string> warnings;
    for (const std::string& warning : doc.warnings) warnings.push_back(warning.substr(0, warning.find('(') + 1));
    EXPECT_EQ(warnings, expected) << ::testing::PrintToString(doc.warnings);
  }
}

// The reader takes seconds over lists whose squares add up to this, however
// many they are: the user hears why before it starts, as a notice of the
// read.
TEST_F(StepReaderFiles, ListsThatMakeTheReaderSlowAreNamedBeforeItStarts) {
  // Eight lists, none of them slow alone.
  const auto length = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(kStepSlowListWork) / 8)));
  std::string ratios;
  for (std::size_t i = 0; i < length; ++i) ratios += (i ? (i % 10 ? "," : ",\n") : "") + std::string("1.");
  std::string lists;
  for (int i = 1; i <= 8; ++i) lists += "#999" + std::to_string(i) + " = DIRECTION('',(" + ratios + "));\n";
  const std::string text = step_text::InsertBefore(step_text::DataText("brep-hollow.step"), "#9 = ", lists);
  std::vector<std::string> notices;
  ReadStepFile(Write(text), SessionStepRules(), [&](const std::string& notice) { notices.push_back(notice); });
  ASSERT_EQ(notices.size(), 4u);
  EXPECT_TRUE(notices.front().starts_with("#9991 DIRECTION on line 20 holds a list of 22,361 values: the "
                                          "reader's time grows with the square of each list's length"))
      << notices.front();
  EXPECT_TRUE(notices.back().starts_with("5 more lists hold 1,000 values or more")) << notices.back();
}

}  // namespace
}  // namespace sim
