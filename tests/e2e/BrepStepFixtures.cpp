// Writes the STEP files of the B-rep session tests into tests/data with
// OpenCASCADE's XDE writer. Run it only to change them:
//   e2e_tests --gtest_also_run_disabled_tests --gtest_filter=BrepStepFixtures.*
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Builder.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Interface_Static.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Controller.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

namespace {

// One part product of the given shapes, in millimetres.
void WritePart(const char* file, const char* name, std::initializer_list<TopoDS_Shape> shapes) {
  STEPControl_Controller::Init();
  Handle(TDocStd_Document) doc;
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
  const Handle(XCAFDoc_ShapeTool) tool = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
  BRep_Builder builder;
  TopoDS_Compound all;
  builder.MakeCompound(all);
  for (const TopoDS_Shape& shape : shapes) builder.Add(all, shape);
  TDataStd_Name::Set(tool->AddShape(all, false), name);
  XCAFDoc_DocumentTool::SetLengthUnit(doc, 0.001);
  Interface_Static::SetCVal("write.step.unit", "MM");
  STEPCAFControl_Writer writer;
  writer.SetNameMode(true);
  ASSERT_TRUE(writer.Transfer(doc));
  const char* folder = std::getenv("QX_TEST_DATA");
  ASSERT_NE(folder, nullptr) << "QX_TEST_DATA names the folder to write to";
  ASSERT_EQ(writer.Write((std::string(folder) + "/" + file).c_str()), IFSelect_RetDone);
  XCAFApp_Application::GetApplication()->Close(doc);
}

TopoDS_Wire Circle(const gp_Pnt& centre, double radius, const gp_Dir& normal) {
  return BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(centre, normal), radius))).Wire();
}

// A B-spline through the points, in the XZ plane.
TopoDS_Edge Spline(std::initializer_list<gp_Pnt> points) {
  TColgp_Array1OfPnt poles(1, static_cast<int>(points.size()));
  int i = 1;
  for (const gp_Pnt& p : points) poles.SetValue(i++, p);
  return BRepBuilderAPI_MakeEdge(GeomAPI_PointsToBSpline(poles).Curve()).Edge();
}

// Solids apart from each other, one of every kind of surface: planes,
// cylinder, cone, sphere, torus, a surface of revolution and one of
// extrusion (both of a B-spline).
TEST(BrepStepFixtures, DISABLED_WriteSurfaceKinds) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 10, 8, 6).Shape();
  const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(20, 4, 0), gp::DZ()), 3, 8).Shape();
  const TopoDS_Shape cone = BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(32, 4, 0), gp::DZ()), 4, 1.5, 7).Shape();
  const TopoDS_Shape sphere = BRepPrimAPI_MakeSphere(gp_Pnt(44, 4, 4), 4).Shape();
  const TopoDS_Shape torus = BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(58, 4, 3), gp::DZ()), 5, 1.5).Shape();
  // A closed profile of a B-spline and the axis, turned about the z axis.
  const TopoDS_Edge bulge = Spline({{70, 0, 0}, {73, 0, 2}, {72, 0, 5}, {74, 0, 8}, {70, 0, 10}});
  const TopoDS_Edge axisSide = BRepBuilderAPI_MakeEdge(gp_Pnt(70, 0, 10), gp_Pnt(70, 0, 0)).Edge();
  const TopoDS_Face profile = BRepBuilderAPI_MakeFace(BRepBuilderAPI_MakeWire(bulge, axisSide).Wire()).Face();
  const TopoDS_Shape turned = BRepPrimAPI_MakeRevol(profile, gp_Ax1(gp_Pnt(70, 0, 0), gp::DZ())).Shape();
  // A closed plane profile with a B-spline side, pushed along y.
  const TopoDS_Edge wave = Spline({{90, 0, 0}, {93, 0, 2}, {96, 0, -1}, {100, 0, 1}});
  const TopoDS_Edge back = BRepBuilderAPI_MakeEdge(gp_Pnt(100, 0, 1), gp_Pnt(90, 0, 0)).Edge();
  const TopoDS_Face section = BRepBuilderAPI_MakeFace(BRepBuilderAPI_MakeWire(wave, back).Wire()).Face();
  const TopoDS_Shape pushed = BRepPrimAPI_MakePrism(section, gp_Vec(0, 6, 0)).Shape();
  WritePart("brep-surface-kinds.step", "KINDS", {box, cylinder, cone, sphere, torus, turned, pushed});
}

// A block with a spherical void inside: one solid of an outer shell and a
// void shell.
TEST(BrepStepFixtures, DISABLED_WriteHollow) {
  const TopoDS_Shape hollow =
      BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(20, 20, 20).Shape(), BRepPrimAPI_MakeSphere(gp_Pnt(10, 10, 10), 6).Shape())
          .Shape();
  WritePart("brep-hollow.step", "HOLLOW", {hollow});
}

// A plate with three holes, and beside it a free sheet of one planar face
// with two holes: faces of several inner loops in a solid and in a quilt.
TEST(BrepStepFixtures, DISABLED_WritePlateAndSheet) {
  BRepBuilderAPI_MakeFace plate(gp_Pln(gp::XOY()), 0, 40, 0, 20);
  for (double x : {8.0, 20.0, 32.0}) plate.Add(TopoDS::Wire(Circle(gp_Pnt(x, 10, 0), 3, -gp::DZ())));
  const TopoDS_Shape solid = BRepPrimAPI_MakePrism(plate.Face(), gp_Vec(0, 0, 4)).Shape();
  BRepBuilderAPI_MakeFace sheet(gp_Pln(gp_Ax3(gp_Pnt(0, 30, 0), gp::DZ())), 0, 30, 0, 15);
  for (double x : {8.0, 22.0}) sheet.Add(TopoDS::Wire(Circle(gp_Pnt(x, 37.5, 0), 2.5, -gp::DZ())));
  WritePart("brep-plate-sheet.step", "PLATESHEET", {solid, sheet.Face()});
}

// A block with datum curves only of the kinds not counted by type: a free
// B-spline, and a free polyline of three segments (a composite curve).
TEST(BrepStepFixtures, DISABLED_WriteSplineCurves) {
  const TopoDS_Shape block = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 30, 20, 10).Shape();
  const TopoDS_Edge spline = Spline({{0, -10, 0}, {10, -10, 5}, {20, -10, 2}, {30, -10, 8}});
  BRepBuilderAPI_MakeWire polyline;
  polyline.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 30, 0), gp_Pnt(10, 30, 0)).Edge());
  polyline.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(10, 30, 0), gp_Pnt(10, 40, 0)).Edge());
  polyline.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(10, 40, 0), gp_Pnt(20, 40, 5)).Edge());
  WritePart("facets-spline-curves.step", "CURVES", {block, spline, polyline.Wire()});
}

}  // namespace
