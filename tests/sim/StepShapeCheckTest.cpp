// Shapes of a STEP file that the reader could not make whole are checked as
// they are imported: a face without a bound or with an open loop is left
// out, a solid that is not closed becomes a quilt of its faces, and the
// reader's own repairs and omissions are said too. Each is one warning line
// that names the model, the shape and what was done.
// First: its Handle() is also the name of an OpenCASCADE macro.
#include "sim/creo/Model.h"

#include <gmock/gmock.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "platform/PathMapping.h"
#include "sim/creo/GeomModel.h"
#include "sim/creo/GeomModelState.h"
#include "sim/step/child/LeakCheckPause.h"
#include "tests/common/StepText.h"
#include "tests/common/StepTranslators.h"
#include "tests/common/UniqueTempFolder.h"

namespace {

using ::testing::IsSupersetOf;
using ::testing::Matcher;
using ::testing::StartsWith;
using Point = StepText::Point;

int FaceCount(const TopoDS_Shape& shape) {
  TopTools_IndexedMapOfShape faces;
  if (!shape.IsNull()) TopExp::MapShapes(shape, TopAbs_FACE, faces);
  return faces.Extent();
}

// What the part holds after the import: faces of its solid, faces of each
// quilt, datum curves.
struct Outcome {
  int solidFaces = 0;
  std::vector<int> quiltFaces;
  int curves = 0;
  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  out << "{solid of " << o.solidFaces << " faces, quilts of";
  for (int faces : o.quiltFaces) out << " " << faces;
  return out << " faces, " << o.curves << " curves}";
}

Outcome OutcomeOf(const sim::Model& part) {
  const sim::GeomModelState& geometry = part.Geometry().State();
  Outcome outcome{FaceCount(geometry.solid), {}, static_cast<int>(geometry.curves.size())};
  for (const TopoDS_Shape& quilt : geometry.quiltShapes) outcome.quiltFaces.push_back(FaceCount(quilt));
  return outcome;
}

// A B-spline whose knots decrease: the reader can't make a curve of it.
int BrokenSpline(StepText& s) {
  const int a = s.CartesianPoint({0, 0, 0}), b = s.CartesianPoint({5, 5, 0}), c = s.CartesianPoint({10, 0, 0});
  return s.Add("B_SPLINE_CURVE_WITH_KNOTS('',2," + StepText::List({a, b, c}) +
               ",.UNSPECIFIED.,.F.,.F.,(3,3),(1.,0.),.UNSPECIFIED.)");
}

// The file of a case: what its representation holds, the warnings expected
// among those the import gives, and what the part holds.
struct Broken {
  std::string representation;
  std::vector<int> items;
  std::vector<Matcher<std::string>> warnings;
  Outcome outcome;
};

std::string Line(const std::string& text) { return "PLATE: " + text; }
std::string Entity(const char* type, int id) { return std::string(type) + " " + StepText::Ref(id); }

// A planar face whose one bound runs along the broken spline.
Broken FaceWithoutBound(StepText& s, bool solid) {
  const int spline = BrokenSpline(s);
  const int vertex = s.Vertex({0, 0, 0});
  const int edge = s.EdgeCurve(vertex, vertex, spline);
  const int face = s.Face(s.Loop({s.OrientedEdge(edge, true)}), s.Plane({0, 0, 0}, {0, 0, 1}, {1, 0, 0}));
  const int shell = s.Shell(solid, {face});
  const int item = solid ? s.Solid("", shell) : s.SurfaceModel(shell);
  const std::string whole = solid ? Line(Entity("MANIFOLD_SOLID_BREP", item) + " has no face left: the solid was left out")
                                  : Line(Entity("OPEN_SHELL", shell) + " has no face left: the quilt was left out");
  return {solid ? "ADVANCED_BREP_SHAPE_REPRESENTATION" : "MANIFOLD_SURFACE_SHAPE_REPRESENTATION",
          {item},
          {StartsWith(Line(Entity("B_SPLINE_CURVE_WITH_KNOTS", spline) + " was left out: ")),
           Line(Entity("ADVANCED_FACE", face) + " has no bound: the face was left out"), whole},
          {}};
}

Broken CurveSetWithABrokenCurve(StepText& s) {
  const int line = s.Add("TRIMMED_CURVE(''," + StepText::Ref(s.Line({0, 0, 5}, {1, 0, 5})) +
                         ",(PARAMETER_VALUE(0.)),(PARAMETER_VALUE(10.)),.T.,.PARAMETER.)");
  const int spline = BrokenSpline(s);
  const int set = s.Add("GEOMETRIC_CURVE_SET(''," + StepText::List({line, spline}) + ")");
  return {"GEOMETRICALLY_BOUNDED_WIREFRAME_SHAPE_REPRESENTATION",
          {set},
          {StartsWith(Line(Entity("B_SPLINE_CURVE_WITH_KNOTS", spline) + " was left out of " +
                           Entity("GEOMETRIC_CURVE_SET", set) + ": "))},
          {0, {}, 1}};
}

// A face bounded by one straight edge from one point to another.
Broken FaceWithAnOpenLoop(StepText& s) {
  const int edge = s.EdgeCurve(s.Vertex({0, 0, 0}), s.Vertex({10, 0, 0}), s.Line({0, 0, 0}, {10, 0, 0}));
  const int face = s.Face(s.Loop({s.OrientedEdge(edge, true)}), s.Plane({0, 0, 0}, {0, 0, 1}, {1, 0, 0}));
  const int shell = s.Shell(false, {face});
  return {"MANIFOLD_SURFACE_SHAPE_REPRESENTATION",
          {s.SurfaceModel(shell)},
          {Line(Entity("ADVANCED_FACE", face) + " has an open loop: the face was left out"),
           Line(Entity("OPEN_SHELL", shell) + " has no face left: the quilt was left out")},
          {}};
}

std::string NotClosed(int solid) {
  return Line("BLOCK (" + Entity("MANIFOLD_SOLID_BREP", solid) + ") is not closed: it becomes a quilt of its faces");
}

// A cube whose faces each have edges of their own.
Broken SolidOfLooseFaces(StepText& s) {
  const int shell = s.Shell(true, s.CubeFaces({0, 0, 0}, 10, nullptr));
  const int solid = s.Solid("BLOCK", shell);
  return {"ADVANCED_BREP_SHAPE_REPRESENTATION",
          {solid},
          {StartsWith(Line(Entity("CLOSED_SHELL", shell) + " was repaired: ")), NotClosed(solid)},
          {0, {6}, 0}};
}

Broken SolidWithoutAFace(StepText& s) {
  StepText::Shared shared;
  std::vector<int> faces = s.CubeFaces({0, 0, 0}, 10, &shared);
  faces.pop_back();
  const int solid = s.Solid("BLOCK", s.Shell(true, faces));
  return {"ADVANCED_BREP_SHAPE_REPRESENTATION", {solid}, {NotClosed(solid)}, {0, {5}, 0}};
}

// A cube whose top is bounded by an open loop instead of its four edges.
Broken SolidWithAFaceOfAnOpenLoop(StepText& s) {
  StepText::Shared shared;
  std::vector<int> faces = s.CubeFaces({0, 0, 0}, 10, &shared);
  const int edge = s.EdgeCurve(s.Vertex({0, 0, 10}), s.Vertex({10, 0, 10}), s.Line({0, 0, 10}, {10, 0, 10}));
  faces[1] = s.Face(s.Loop({s.OrientedEdge(edge, true)}), s.Plane({0, 0, 10}, {0, 0, 1}, {1, 0, 0}));
  const int solid = s.Solid("BLOCK", s.Shell(true, faces));
  return {"ADVANCED_BREP_SHAPE_REPRESENTATION",
          {solid},
          {Line(Entity("ADVANCED_FACE", faces[1]) + " has an open loop: the face was left out"), NotClosed(solid)},
          {0, {5}, 0}};
}

// A square whose loop lists its edges out of order: the reader puts them
// back in order.
Broken FaceOfALoopOutOfOrder(StepText& s) {
  const Point corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  std::vector<int> vertices, edges;
  for (const Point& p : corners) vertices.push_back(s.Vertex(p));
  for (int i = 0; i < 4; ++i)
    edges.push_back(
        s.OrientedEdge(s.EdgeCurve(vertices[i], vertices[(i + 1) % 4], s.Line(corners[i], corners[(i + 1) % 4])), true));
  const int loop = s.Loop({edges[0], edges[2], edges[1], edges[3]});
  const int face = s.Face(loop, s.Plane({0, 0, 0}, {0, 0, 1}, {1, 0, 0}));
  return {"MANIFOLD_SURFACE_SHAPE_REPRESENTATION",
          {s.SurfaceModel(s.Shell(false, {face}))},
          {StartsWith(Line(Entity("EDGE_LOOP", loop) + " was repaired: "))},
          {0, {1}, 0}};
}

class StepShapeCheckTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    folder_ = MakeUniqueTempFolder("qx-sim-check-");
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    SessionTest::TearDown();
  }

  sim::Model* Open(const std::string& file) {
    return session().Load(platform::ToWindowsPath((folder_ / file).string()), PRO_MDL_ANY);
  }

  std::filesystem::path folder_;
};

TEST_F(StepShapeCheckTest, ABrokenShapeIsLeftOutOrDemotedWithAWarningThatSaysSo) {
  const struct Case {
    const char* name;
    std::function<Broken(StepText&)> write;
  } cases[] = {
      {"a face whose only bound can't be built, in a sheet", [](StepText& s) { return FaceWithoutBound(s, false); }},
      {"a face whose only bound can't be built, in a solid", [](StepText& s) { return FaceWithoutBound(s, true); }},
      {"a curve set with a curve of decreasing knots", CurveSetWithABrokenCurve},
      {"a face with an open one-edge loop", FaceWithAnOpenLoop},
      {"a solid whose faces share no edges", SolidOfLooseFaces},
      {"a solid without one of its faces", SolidWithoutAFace},
      {"a solid with a face of an open loop", SolidWithAFaceOfAnOpenLoop},
      {"a face whose loop is out of order", FaceOfALoopOutOfOrder},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Session::Reset();
    StepText s;
    const Broken broken = c.write(s);
    const std::string file = "broken" + std::to_string(n++) + ".step";
    s.Write((folder_ / file).string(), "PLATE", broken.representation, broken.items);
    sim::Model* part = Open(file);
    ASSERT_NE(part, nullptr);
    EXPECT_THAT(session().ImportWarnings(), IsSupersetOf(broken.warnings));
    EXPECT_EQ(OutcomeOf(*part), broken.outcome);
  }
}

TEST_F(StepShapeCheckTest, ASoundSolidIsTakenAsItIsWithoutAWord) {
  StepText s;
  StepText::Shared shared;
  const int solid = s.Solid("BLOCK", s.Shell(true, s.CubeFaces({0, 0, 0}, 10, &shared)));
  s.Write((folder_ / "sound.step").string(), "PLATE", "ADVANCED_BREP_SHAPE_REPRESENTATION", {solid});
  sim::Model* part = Open("sound.step");
  ASSERT_NE(part, nullptr);
  EXPECT_THAT(session().ImportWarnings(), ::testing::IsEmpty());
  EXPECT_EQ(OutcomeOf(*part), (Outcome{6, {}, 0}));
}

// In an assembly each warning names the model of the product whose shape
// held the broken piece.
TEST_F(StepShapeCheckTest, AWarningNamesTheModelOfItsProduct) {
  InitStepTranslators();
  // A document of its own, not the application's: the application's tables
  // live for the process.
  const Handle(TDocStd_Document) doc = new TDocStd_Document("MDTV-XCAF");
  const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
  // Six square faces of their own around a cube, as one shell of a solid.
  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  const TopoDS_Shape cube = BRepPrimAPI_MakeBox(gp_Pnt(20, 0, 0), 5, 5, 5).Shape();
  for (TopExp_Explorer it(cube, TopAbs_FACE); it.More(); it.Next()) {
    const TopoDS_Face& face = TopoDS::Face(it.Current());
    BRepBuilderAPI_MakePolygon polygon;
    for (BRepTools_WireExplorer e(BRepTools::OuterWire(face), face); e.More(); e.Next())
      polygon.Add(BRep_Tool::Pnt(e.CurrentVertex()));
    polygon.Close();
    builder.Add(shell, BRepBuilderAPI_MakeFace(polygon.Wire(), true).Face());
  }
  TopoDS_Solid loose;
  builder.MakeSolid(loose);
  builder.Add(loose, shell);
  const TDF_Label good = shapes->AddShape(BRepPrimAPI_MakeBox(5, 5, 5).Shape(), false);
  TDataStd_Name::Set(good, "GOOD");
  const TDF_Label bad = shapes->AddShape(loose, false);
  TDataStd_Name::Set(bad, "BAD");
  const TDF_Label top = shapes->NewShape();
  TDataStd_Name::Set(top, "ASM");
  shapes->AddComponent(top, good, TopLoc_Location());
  shapes->AddComponent(top, bad, TopLoc_Location());
  shapes->UpdateAssemblies();
  {
    // The writer's first use sets up the library's tables, which live for
    // the process.
    const simstep::LeakCheckPause pause;
    STEPCAFControl_Writer writer;
    writer.SetNameMode(true);
    ASSERT_TRUE(writer.Transfer(doc));
    ASSERT_EQ(writer.Write((folder_ / "assembly.step").string().c_str()), IFSelect_RetDone);
  }
  doc->Main().Root().ForgetAllAttributes(true);

  ASSERT_NE(Open("assembly.step"), nullptr);
  const std::vector<std::string>& warnings = session().ImportWarnings();
  ASSERT_EQ(warnings.size(), 2u) << ::testing::PrintToString(warnings);
  EXPECT_THAT(warnings[0], StartsWith("BAD: CLOSED_SHELL #"));
  EXPECT_THAT(warnings[1], ::testing::MatchesRegex("BAD: MANIFOLD_SOLID_BREP #[0-9]+ is not closed: .*"));
}

}  // namespace
