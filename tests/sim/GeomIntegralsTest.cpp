// The integrals of the session's mass properties, made face by face on
// several threads, are BRepGProp's own to the last bit: the same volume,
// area, centre and inertia, and the same error, for solids with tori,
// fillets, voids, several bodies, placed shapes and the files of the tests.
#include "GeomTestSupport.h"

#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Builder.hxx>
#include <Geom_SphericalSurface.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Trsf.hxx>

#include <cstring>

#include "sim/creo/GeomIntegrals.h"
#include "sim/creo/GeomModel.h"
#include "sim/creo/GeomModelState.h"
#include "sim/creo/GeomPresentation.h"
#include "sim/creo/SampleBracket.h"
#include "tests/common/StepTranslators.h"

namespace sim {
namespace {

// One tolerance for both sides: the comparisons are bit-exact, so IntegrateShapes and BRepGProp
// must be given the same Eps.
constexpr double kEps = 1e-9;

// memcmp compares the bit patterns, so unlike == it tells 0.0 from -0.0 and lets a NaN match an
// identical NaN.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// gp_Pnt::Coord and gp_Mat indices run from 1 to 3, hence the loop bounds.
void ExpectSameBits(const GProp_GProps& ours, const GProp_GProps& library) {
  EXPECT_TRUE(SameBits(ours.Mass(), library.Mass())) << ours.Mass() << " vs " << library.Mass();
  const gp_Pnt a = ours.CentreOfMass(), b = library.CentreOfMass();
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(SameBits(a.Coord(i), b.Coord(i))) << "centre " << i;
  const gp_Mat ma = ours.MatrixOfInertia(), mb = library.MatrixOfInertia();
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_TRUE(SameBits(ma(i, j), mb(i, j))) << "inertia " << i << j;
}

// One shape, its label for SCOPED_TRACE, and whether IntegrateShapes is expected to report it as
// integrated face by face.
struct Case {
  std::string name;
  TopoDS_Shape shape;
  bool facewise = true;  // integrated here, not handed back to BRepGProp
};

// shift * turn applies turn first: the shape is rotated by angle about the axis through (1, 2, 3)
// along (1, 1, 0), then translated by move; Moved attaches this as a location, so the integrals
// must honour locations.
TopoDS_Shape Placed(const TopoDS_Shape& shape, const gp_Vec& move, double angle) {
  gp_Trsf turn, shift;
  turn.SetRotation(gp_Ax1(gp_Pnt(1, 2, 3), gp_Dir(1, 1, 0)), angle);
  shift.SetTranslation(move);
  return shape.Moved(TopLoc_Location(shift * turn));
}

TopoDS_Shape FilletedBox() {
  // The box spans (-5, -4, -3) to (25, 16, 7); every edge found by the explorer is added with
  // radius 2.0.
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(-5, -4, -3), 30, 20, 10).Shape();
  BRepFilletAPI_MakeFillet fillet(box);
  for (TopExp_Explorer it(box, TopAbs_EDGE); it.More(); it.Next()) fillet.Add(2.0, TopoDS::Edge(it.Current()));
  return fillet.Shape();
}

// A sphere's face with no boundary at all: no edges, no vertices.
TopoDS_Shape BareSphere() {
  BRep_Builder builder;
  TopoDS_Face face;
  // MakeFace from the surface alone adds no wire, so the face has no edges or vertices; its case
  // expects facewise false.
  builder.MakeFace(face, new Geom_SphericalSurface(gp_Ax3(gp_Pnt(3, 2, 1), gp::DZ()), 7.0), 1e-7);
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  builder.Add(shell, face);
  TopoDS_Solid solid;
  builder.MakeSolid(solid);
  builder.Add(solid, shell);
  return solid;
}

// Returns a null shape when the file cannot be read, which the test turns into a failed ASSERT
// naming the file.
TopoDS_Shape StepShape(const std::string& file) {
  InitStepTranslators();
  STEPControl_Reader reader;
  if (reader.ReadFile(DataFile(file.c_str()).c_str()) != IFSelect_RetDone) return {};
  reader.TransferRoots();
  return reader.OneShape();
}

TEST_F(GeomTest, FaceByFaceIntegralsAreBRepGPropsToTheLastBit) {
  std::vector<Case> cases;
  const GeomModelState& bracket = BuildBracket().Geometry().State();
  cases.push_back({"bracket", bracket.solid});
  for (const TopoDS_Shape& quilt : bracket.quiltShapes) cases.push_back({"bracket quilt", quilt});
  const TopoDS_Shape torus = BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(1, 2, 3), gp_Dir(0, 1, 1)), 20, 4).Shape();
  cases.push_back({"torus", torus});
  cases.push_back({"split torus, placed", Placed(SplitClosedFaces(torus), gp_Vec(100, -50, 7), 0.7)});
  cases.push_back({"filleted box", FilletedBox()});
  TopoDS_Compound two;
  BRep_Builder builder;
  builder.MakeCompound(two);
  builder.Add(two, Placed(FilletedBox(), gp_Vec(40, 0, 0), 0.3));
  builder.Add(two, torus);
  cases.push_back({"two bodies", two});
  cases.push_back({"bare sphere", BareSphere(), false});
  for (const char* file : {"assembly-nested.step", "assembly.step", "brep-hollow.step", "brep-plate-sheet.step",
                           "brep-surface-kinds.step", "facets-spline-curves.step", "part-two-bodies-inch.step"}) {
    const TopoDS_Shape shape = StepShape(file);
    ASSERT_FALSE(shape.IsNull()) << file;
    cases.push_back({file, shape});
    cases.push_back({std::string(file) + ", split", SplitClosedFaces(shape)});
  }

  std::vector<TopoDS_Shape> shapes;
  for (const Case& c : cases) shapes.push_back(c.shape);
  // All shapes are integrated in one call; results come back one per shape in input order, which
  // the size check and the index k rely on.
  const std::vector<GeomIntegrals> ours = IntegrateShapes(shapes, kEps);
  ASSERT_EQ(ours.size(), cases.size());
  for (size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(cases[k].name);
    GProp_GProps volume, surface;
    // The Eps variants of BRepGProp return an error estimate, compared bit for bit with ours
    // below.
    const double volumeError = BRepGProp::VolumeProperties(cases[k].shape, volume, kEps, true);
    const double surfaceError = BRepGProp::SurfaceProperties(cases[k].shape, surface, kEps, true);
    EXPECT_EQ(ours[k].facewise, cases[k].facewise);
    // A positive area rules out an empty shape passing by having all zeros on both sides.
    EXPECT_GT(surface.Mass(), 0);
    ExpectSameBits(ours[k].volume, volume);
    ExpectSameBits(ours[k].surface, surface);
    EXPECT_TRUE(SameBits(ours[k].volumeError, volumeError)) << ours[k].volumeError << " vs " << volumeError;
    EXPECT_TRUE(SameBits(ours[k].surfaceError, surfaceError)) << ours[k].surfaceError << " vs " << surfaceError;
  }
  // Solids have volume; a quilt has none.
  EXPECT_GT(ours.front().volume.Mass(), 0);
  // Index 1 is the bracket's first quilt only because the bracket has quilts; without them it
  // would be the torus.
  EXPECT_EQ(ours[1].volume.Mass(), 0);
}

}  // namespace
}  // namespace sim
