// Writes the STEP files of tests/data with OpenCASCADE's XDE writer. Run it
// only to change them:
//   sim_tests --gtest_also_run_disabled_tests --gtest_filter=StepFixtures.*
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <Interface_Static.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Controller.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopoDS_Compound.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_MaterialTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Circ.hxx>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct Document {
  Document() {
    STEPControl_Controller::Init();
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
    shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    layers = XCAFDoc_DocumentTool::LayerTool(doc->Main());
    materials = XCAFDoc_DocumentTool::MaterialTool(doc->Main());
  }
  ~Document() { XCAFApp_Application::GetApplication()->Close(doc); }

  void Write(const char* file, const char* unit, double metres) {
    XCAFDoc_DocumentTool::SetLengthUnit(doc, metres);
    Interface_Static::SetCVal("write.step.unit", unit);
    STEPCAFControl_Writer writer;
    writer.SetNameMode(true);
    writer.SetLayerMode(true);
    writer.SetMaterialMode(true);
    ASSERT_TRUE(writer.Transfer(doc));
    const char* folder = std::getenv("QX_TEST_DATA");
    ASSERT_NE(folder, nullptr) << "QX_TEST_DATA names the folder to write to";
    const std::string path = std::string(folder) + "/" + file;
    ASSERT_EQ(writer.Write(path.c_str()), IFSelect_RetDone);
  }

  Handle(TDocStd_Document) doc;
  Handle(XCAFDoc_ShapeTool) shapes;
  Handle(XCAFDoc_LayerTool) layers;
  Handle(XCAFDoc_MaterialTool) materials;
};

TopoDS_Shape Polyline(std::initializer_list<gp_Pnt> points) {
  BRepBuilderAPI_MakePolygon polygon;
  for (const gp_Pnt& p : points) polygon.Add(p);
  return polygon.Wire();
}

// A part in inches: two disjoint bodies, a free shell, a free wire of three
// segments and a free circle; layers on a body and on the shell; a material.
TEST(StepFixtures, DISABLED_WritePart) {
  Document d;
  BRep_Builder builder;
  TopoDS_Compound all;
  builder.MakeCompound(all);
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(4, 3, 2).Shape();
  const TopoDS_Shape pin = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(8, 1, 0), gp_Dir(0, 0, 1)), 1, 3).Shape();
  const TopoDS_Shape sheet = BRepPrimAPI_MakePrism(Polyline({{0, 6, 0}, {4, 6, 0}, {4, 9, 0}}), gp_Vec(0, 0, 2)).Shape();
  const TopoDS_Shape wire = Polyline({{0, -2, 0}, {3, -2, 0}, {3, -4, 1}, {6, -4, 1}});
  const TopoDS_Shape circle = BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(12, 0, 0), gp_Dir(0, 0, 1)), 1.5)).Edge();
  for (const auto& shape : {box, pin, sheet, wire, circle}) builder.Add(all, shape);
  const TDF_Label part = d.shapes->AddShape(all, false);
  TDataStd_Name::Set(part, "TWOBODY");
  const TDF_Label boxLabel = d.shapes->AddSubShape(part, box);
  d.layers->SetLayer(boxLabel, "L_BODY");
  const TDF_Label sheetLabel = d.shapes->AddSubShape(part, sheet);
  d.layers->SetLayer(sheetLabel, "L_QUILT");
  d.materials->SetMaterial(part, new TCollection_HAsciiString("STEEL"), new TCollection_HAsciiString("steel"), 7.85,
                           new TCollection_HAsciiString("density"), new TCollection_HAsciiString("POSITIVE_RATIO_MEASURE"));
  d.Write("part-two-bodies-inch.step", "INCH", 0.0254);
}

// An assembly in millimetres: PLATE twice (the second turned and moved), a
// sub-assembly SUB holding PIN, and MULTI, a product made only of unnamed
// solids of its own.
TEST(StepFixtures, DISABLED_WriteAssembly) {
  Document d;
  const TDF_Label plate = d.shapes->AddShape(BRepPrimAPI_MakeBox(20, 10, 2).Shape(), false);
  TDataStd_Name::Set(plate, "PLATE");
  const TDF_Label pin = d.shapes->AddShape(BRepPrimAPI_MakeCylinder(1, 8).Shape(), false);
  TDataStd_Name::Set(pin, "PIN");
  BRep_Builder builder;
  TopoDS_Compound bodies;
  builder.MakeCompound(bodies);
  builder.Add(bodies, BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 2, 2, 2).Shape());
  builder.Add(bodies, BRepPrimAPI_MakeBox(gp_Pnt(5, 0, 0), 2, 2, 2).Shape());
  const TDF_Label multi = d.shapes->AddShape(bodies, true);
  TDataStd_Name::Set(multi, "MULTI");

  const TDF_Label sub = d.shapes->NewShape();
  TDataStd_Name::Set(sub, "SUB");
  d.shapes->AddComponent(sub, pin, TopLoc_Location());
  const TDF_Label top = d.shapes->NewShape();
  TDataStd_Name::Set(top, "ASM");
  gp_Trsf turned;
  turned.SetRotation(gp_Ax1(gp::Origin(), gp_Dir(0, 0, 1)), M_PI / 2);
  turned.SetTranslationPart(gp_Vec(30, 0, 0));
  gp_Trsf raised;
  raised.SetTranslation(gp_Vec(5, 5, 2));
  d.shapes->AddComponent(top, plate, TopLoc_Location());
  d.shapes->AddComponent(top, plate, TopLoc_Location(turned));
  d.shapes->AddComponent(top, sub, TopLoc_Location(raised));
  d.shapes->AddComponent(top, multi, TopLoc_Location());
  d.shapes->UpdateAssemblies();
  d.Write("assembly.step", "MM", 0.001);
}

}  // namespace
