// Optimal boxes bounded piece by piece on several threads are BRepBndLib's
// own to the last bit: for solids with tori, quilts, datum curves, placed
// shapes and a compound with free edges and vertices; and so are the
// outlines of parts and assemblies, whether their geometry is moved or not.
#include "GeomTestSupport.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Trsf.hxx>

#include <cstring>

#include "sim/creo/GeomItems.h"
#include "sim/creo/GeomModel.h"
#include "sim/creo/GeomModelState.h"
#include "sim/creo/GeomOptimalBoxes.h"
#include "sim/creo/GeomPresentation.h"
#include "sim/creo/ModelBuilder.h"
#include "sim/creo/Placement.h"
#include "sim/creo/SampleBracket.h"

namespace sim {
namespace {

void ExpectSameBits(const Bnd_Box& ours, const Bnd_Box& library) {
  ASSERT_EQ(ours.IsVoid(), library.IsVoid());
  if (library.IsVoid()) return;
  double a[6], b[6];
  ours.Get(a[0], a[1], a[2], a[3], a[4], a[5]);
  library.Get(b[0], b[1], b[2], b[3], b[4], b[5]);
  EXPECT_EQ(std::memcmp(a, b, sizeof a), 0) << a[0] << " " << a[3] << " vs " << b[0] << " " << b[3];
}

TEST_F(GeomTest, BoxesBoundedPieceByPieceAreBRepBndLibsToTheLastBit) {
  const GeomModelState& bracket = BuildBracket().Geometry().State();
  gp_Trsf turn;
  turn.SetRotation(gp_Ax1(gp_Pnt(5, -3, 2), gp_Dir(1, 2, 3)), 0.9);
  const TopLoc_Location placed(turn);
  std::vector<TopoDS_Shape> shapes{bracket.solid, bracket.solid.Moved(placed)};
  for (const TopoDS_Shape& quilt : bracket.quiltShapes) shapes.push_back(quilt.Moved(placed));
  for (const ProCurveObject* curve : bracket.curves) shapes.push_back(curve->edge.Moved(placed));
  const TopoDS_Shape torus = BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(1, 2, 3), gp_Dir(0, 1, 1)), 20, 4).Shape();
  shapes.push_back(SplitClosedFaces(torus).Moved(placed));
  // Faces, an edge outside faces and a vertex outside edges.
  TopoDS_Compound loose;
  BRep_Builder builder;
  builder.MakeCompound(loose);
  builder.Add(loose, TopExp_Explorer(torus, TopAbs_FACE).Current());
  builder.Add(loose, BRepBuilderAPI_MakeEdge(gp_Pnt(-40, 0, 0), gp_Pnt(0, 50, 1)).Edge());
  builder.Add(loose, BRepBuilderAPI_MakeVertex(gp_Pnt(0, 0, -60)).Vertex());
  shapes.push_back(loose);
  shapes.push_back(TopoDS_Shape());

  const GeomOptimalBoxes boxes(shapes);
  // Each shape alone and all in turn, from no box and from a box that
  // already holds a point.
  for (const bool start : {false, true}) {
    Bnd_Box ours, library;
    if (start) {
      ours.Add(gp_Pnt(0.5, -0.0, 0.0));
      library.Add(gp_Pnt(0.5, -0.0, 0.0));
    }
    for (size_t k = 0; k < shapes.size(); ++k) {
      SCOPED_TRACE("shape " + std::to_string(k));
      Bnd_Box alone, aloneLibrary;
      boxes.AddTo(k, alone);
      if (!shapes[k].IsNull()) BRepBndLib::AddOptimal(shapes[k], aloneLibrary, false, false);
      ExpectSameBits(alone, aloneLibrary);
      EXPECT_EQ(alone.IsVoid(), shapes[k].IsNull());
      boxes.AddTo(k, ours);
      if (!shapes[k].IsNull()) BRepBndLib::AddOptimal(shapes[k], library, false, false);
      ExpectSameBits(ours, library);
    }
  }
}

// The library's box of a part's solid, quilts and datum curves, moved, and
// of its datum points.
void AddLibraryOutline(const GeomModelState& part, const gp_Trsf& move, Bnd_Box& box) {
  const TopLoc_Location location(move);
  const auto add = [&](const TopoDS_Shape& shape) {
    BRepBndLib::AddOptimal(move.Form() == gp_Identity ? shape : shape.Moved(location), box, false, false);
  };
  add(part.solid);
  for (const TopoDS_Shape& quilt : part.quiltShapes) add(quilt);
  for (const ProCurveObject* curve : part.curves) add(curve->edge);
  for (const ProPointObject* point : part.points) box.Add(point->point.Transformed(move));
}

TEST_F(GeomTest, OutlinesOfPartsAndAssembliesAreTheLibrarysBoxesToTheLastBit) {
  Model& bracket = BuildBracket();
  const GeomModelState& part = bracket.Geometry().State();
  ASSERT_FALSE(part.quiltShapes.empty());
  ASSERT_FALSE(part.curves.empty());
  ASSERT_FALSE(part.points.empty());
  const Placement turned = Placement::RotationZ(0.7, 15, -4, 9);
  Model& assembly = ModelBuilder::Assembly(u"pair")
                        .Component(bracket.Name(), PRO_MDL_PART)
                        .Component(bracket.Name(), PRO_MDL_PART, turned)
                        .Build();
  gp_Trsf turn;
  turn.SetValues(turned(0, 0), turned(1, 0), turned(2, 0), turned(3, 0), turned(0, 1), turned(1, 1), turned(2, 1),
                 turned(3, 1), turned(0, 2), turned(1, 2), turned(2, 2), turned(3, 2));

  const auto outlineOf = [](Model& model) {
    ProOutline outline;
    EXPECT_EQ(ProSolidOutlineGet(MdlOf(model), outline), PRO_TK_NO_ERROR);
    Bnd_Box box;
    box.Update(outline[0][0], outline[0][1], outline[0][2], outline[1][0], outline[1][1], outline[1][2]);
    return box;
  };
  Bnd_Box library;
  AddLibraryOutline(part, gp_Trsf(), library);
  ExpectSameBits(outlineOf(bracket), library);
  AddLibraryOutline(part, turn, library);
  ExpectSameBits(outlineOf(assembly), library);
}

}  // namespace
}  // namespace sim
