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
#include <STEPControl_Writer.hxx>
#include <StepBasic_Product.hxx>
#include <StepBasic_ProductDefinition.hxx>
#include <StepBasic_ProductDefinitionFormation.hxx>
#include <StepData_StepModel.hxx>
#include <StepGeom_Axis2Placement3d.hxx>
#include <StepGeom_CartesianPoint.hxx>
#include <StepGeom_Direction.hxx>
#include <StepRepr_HArray1OfRepresentationItem.hxx>
#include <StepRepr_ProductDefinitionShape.hxx>
#include <StepRepr_Representation.hxx>
#include <StepShape_ShapeDefinitionRepresentation.hxx>
#include <StepVisual_HArray1OfLayeredItem.hxx>
#include <StepVisual_PresentationLayerAssignment.hxx>
#include <TColStd_HArray1OfReal.hxx>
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
#include <vector>

namespace {

// Wraps one XCAF document and its shape, layer and material tools; each test fills the document
// through the tools and then calls Write once, and the destructor closes the document again.
struct Document {
  Document() {
    // Initialises the STEP controller so that its static parameters, such as the write.step.unit
    // set in Write, exist before anything reads or sets them.
    STEPControl_Controller::Init();
    // The MDTV-XCAF format gives the document the XDE attributes that the shape, layer and
    // material tools below work on.
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
    shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    layers = XCAFDoc_DocumentTool::LayerTool(doc->Main());
    materials = XCAFDoc_DocumentTool::MaterialTool(doc->Main());
  }
  ~Document() { XCAFApp_Application::GetApplication()->Close(doc); }

  // A coordinate system the writer adds to a product's shape
  // representation: an axis placement with its name, on a layer when one is
  // given.
  struct Placement {
    // Matched against the product names in the transferred STEP model; when two products share
    // this name, the first one found gets the placement.
    const char* product;
    const char* name;
    gp_Pnt origin;
    // Written as the placement's axis, with x as its reference direction; both are passed as
    // given, so callers keep them perpendicular.
    gp_Dir z;
    gp_Dir x;
    // Null means that no layer assignment is written for this placement.
    const char* layer = nullptr;
  };

  // Sets the document's length unit in metres per unit (for example 0.0254 for INCH) and the STEP
  // unit, then transfers names, layers and materials. Placements are added to the transferred
  // model after Transfer and before Write, because the model exists only after Transfer. A failed
  // ASSERT returns early, so on failure no file is written.
  void Write(const char* file, const char* unit, double metres, const std::vector<Placement>& placements = {}) {
    XCAFDoc_DocumentTool::SetLengthUnit(doc, metres);
    Interface_Static::SetCVal("write.step.unit", unit);
    STEPCAFControl_Writer writer;
    writer.SetNameMode(true);
    writer.SetLayerMode(true);
    writer.SetMaterialMode(true);
    ASSERT_TRUE(writer.Transfer(doc));
    // ChangeWriter().Model() is the STEP entity model that Transfer has just filled; edits to it
    // reach the written file.
    for (const Placement& placement : placements) AddPlacement(writer.ChangeWriter().Model(), placement);
    const char* folder = std::getenv("QX_TEST_DATA");
    ASSERT_NE(folder, nullptr) << "QX_TEST_DATA names the folder to write to";
    // The file name is joined to the QX_TEST_DATA folder with a single slash.
    const std::string path = std::string(folder) + "/" + file;
    ASSERT_EQ(writer.Write(path.c_str()), IFSelect_RetDone);
  }

  // Builds the 1-based, three-value coordinate list that the point and direction Init calls take.
  static Handle(TColStd_HArray1OfReal) Triple(double x, double y, double z) {
    Handle(TColStd_HArray1OfReal) values = new TColStd_HArray1OfReal(1, 3);
    values->SetValue(1, x);
    values->SetValue(2, y);
    values->SetValue(3, z);
    return values;
  }

  // Finds the shape representation of the named product, then appends a new axis placement to its
  // items and registers the placement with the model. When a layer is given, it also adds a layer
  // assignment that holds only that placement.
  static void AddPlacement(const Handle(StepData_StepModel)& model, const Placement& wanted) {
    Handle(StepRepr_Representation) representation;
    // The loop stops at the first match, because the condition also checks that representation is
    // still null.
    for (int i = 1; i <= model->NbEntities() && representation.IsNull(); ++i) {
      const auto sdr = Handle(StepShape_ShapeDefinitionRepresentation)::DownCast(model->Value(i));
      if (sdr.IsNull()) continue;
      const auto shape = Handle(StepRepr_ProductDefinitionShape)::DownCast(sdr->Definition().PropertyDefinition());
      // Skips shape definitions that are not tied to a product definition; these have no product
      // name to compare.
      if (shape.IsNull() || shape->Definition().ProductDefinition().IsNull()) continue;
      const Handle(StepBasic_Product) product = shape->Definition().ProductDefinition()->Formation()->OfProduct();
      if (product->Name()->String() == wanted.product) representation = sdr->UsedRepresentation();
    }
    ASSERT_FALSE(representation.IsNull()) << "no product " << wanted.product;
    Handle(StepGeom_CartesianPoint) origin = new StepGeom_CartesianPoint();
    origin->Init(new TCollection_HAsciiString(""), Triple(wanted.origin.X(), wanted.origin.Y(), wanted.origin.Z()));
    Handle(StepGeom_Direction) z = new StepGeom_Direction();
    z->Init(new TCollection_HAsciiString(""), Triple(wanted.z.X(), wanted.z.Y(), wanted.z.Z()));
    Handle(StepGeom_Direction) x = new StepGeom_Direction();
    x->Init(new TCollection_HAsciiString(""), Triple(wanted.x.X(), wanted.x.Y(), wanted.x.Z()));
    Handle(StepGeom_Axis2Placement3d) placement = new StepGeom_Axis2Placement3d();
    // Both true flags mark the axis and the reference direction as present.
    placement->Init(new TCollection_HAsciiString(wanted.name), origin, true, z, true, x);
    const Handle(StepRepr_HArray1OfRepresentationItem) old = representation->Items();
    // The item array has a fixed size, so it is copied into one that is one longer; for example,
    // three items become 1..4, with the placement at 4.
    Handle(StepRepr_HArray1OfRepresentationItem) items = new StepRepr_HArray1OfRepresentationItem(1, old->Length() + 1);
    for (int i = 1; i <= old->Length(); ++i) items->SetValue(i, old->Value(i));
    items->SetValue(old->Length() + 1, placement);
    representation->SetItems(items);
    // AddWithRefs also adds the point and the two directions that the placement refers to, so each
    // of them is written as an entity of its own.
    model->AddWithRefs(placement);
    if (!wanted.layer) return;
    Handle(StepVisual_HArray1OfLayeredItem) assigned = new StepVisual_HArray1OfLayeredItem(1, 1);
    StepVisual_LayeredItem item;
    item.SetValue(placement);
    assigned->SetValue(1, item);
    Handle(StepVisual_PresentationLayerAssignment) layer = new StepVisual_PresentationLayerAssignment();
    layer->Init(new TCollection_HAsciiString(wanted.layer), new TCollection_HAsciiString(""), assigned);
    model->AddWithRefs(layer);
  }

  Handle(TDocStd_Document) doc;
  Handle(XCAFDoc_ShapeTool) shapes;
  Handle(XCAFDoc_LayerTool) layers;
  Handle(XCAFDoc_MaterialTool) materials;
};

// Returns an open wire through the points in order; it is not closed, so four points give three
// edges.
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
  // The pin is a cylinder of radius 1 at (8,1,0), so it spans x 7..9 and stays clear of the box,
  // which spans x 0..4.
  const TopoDS_Shape pin = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(8, 1, 0), gp_Dir(0, 0, 1)), 1, 3).Shape();
  // Extruding the open two-segment polyline gives two faces that form a shell, with no solid.
  const TopoDS_Shape sheet = BRepPrimAPI_MakePrism(Polyline({{0, 6, 0}, {4, 6, 0}, {4, 9, 0}}), gp_Vec(0, 0, 2)).Shape();
  const TopoDS_Shape wire = Polyline({{0, -2, 0}, {3, -2, 0}, {3, -4, 1}, {6, -4, 1}});
  const TopoDS_Shape circle = BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(12, 0, 0), gp_Dir(0, 0, 1)), 1.5)).Edge();
  for (const auto& shape : {box, pin, sheet, wire, circle}) builder.Add(all, shape);
  // With false, the compound stays one part instead of being split into components.
  const TDF_Label part = d.shapes->AddShape(all, false);
  TDataStd_Name::Set(part, "TWOBODY");
  // The box and the sheet get labels of their own under the part, so that a layer can be set on
  // each of them.
  const TDF_Label boxLabel = d.shapes->AddSubShape(part, box);
  d.layers->SetLayer(boxLabel, "L_BODY");
  const TDF_Label sheetLabel = d.shapes->AddSubShape(part, sheet);
  d.layers->SetLayer(sheetLabel, "L_QUILT");
  // Material name STEEL, description steel, and density 7.85, named density and of the type
  // POSITIVE_RATIO_MEASURE.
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
  // With true, the shape tool expands the compound into components, one per box; these components
  // get no names.
  const TDF_Label multi = d.shapes->AddShape(bodies, true);
  TDataStd_Name::Set(multi, "MULTI");

  // An empty label that becomes an assembly once components are added to it.
  const TDF_Label sub = d.shapes->NewShape();
  TDataStd_Name::Set(sub, "SUB");
  d.shapes->AddComponent(sub, pin, TopLoc_Location());
  const TDF_Label top = d.shapes->NewShape();
  TDataStd_Name::Set(top, "ASM");
  gp_Trsf turned;
  turned.SetRotation(gp_Ax1(gp::Origin(), gp_Dir(0, 0, 1)), M_PI / 2);
  // SetTranslationPart keeps the 90-degree turn and replaces only the translation; for example,
  // (20,0,0) becomes (0,20,0) and then (30,20,0).
  turned.SetTranslationPart(gp_Vec(30, 0, 0));
  gp_Trsf raised;
  raised.SetTranslation(gp_Vec(5, 5, 2));
  d.shapes->AddComponent(top, plate, TopLoc_Location());
  d.shapes->AddComponent(top, plate, TopLoc_Location(turned));
  d.shapes->AddComponent(top, sub, TopLoc_Location(raised));
  d.shapes->AddComponent(top, multi, TopLoc_Location());
  // Recomputes the assembly shapes from their components; this has to happen before Write
  // transfers them.
  d.shapes->UpdateAssemblies();
  d.Write("assembly.step", "MM", 0.001);
}

// An assembly in millimetres three levels deep with repeated instances: TOP
// holds MID twice (the second turned about z and raised), BLOCK, a part
// whose product name is 41 characters long and a SPACER; MID holds LEAF
// twice and BLOCK; LEAF holds ROD twice and another product also named
// SPACER. TOP and BLOCK carry named coordinate systems, one of them on the
// layer DATUMS.
TEST(StepFixtures, DISABLED_WriteNestedAssembly) {
  Document d;
  const TDF_Label block = d.shapes->AddShape(BRepPrimAPI_MakeBox(10, 6, 4).Shape(), false);
  TDataStd_Name::Set(block, "BLOCK");
  const TDF_Label rod = d.shapes->AddShape(BRepPrimAPI_MakeCylinder(1, 12).Shape(), false);
  TDataStd_Name::Set(rod, "ROD");
  const TDF_Label longName = d.shapes->AddShape(BRepPrimAPI_MakeBox(3, 3, 30).Shape(), false);
  TDataStd_Name::Set(longName, "MOUNTING_BRACKET_FOR_THE_LEFT_SIDE_PANEL_A");
  const TDF_Label boxSpacer = d.shapes->AddShape(BRepPrimAPI_MakeBox(2, 2, 1).Shape(), false);
  TDataStd_Name::Set(boxSpacer, "SPACER");
  // Its axis lies along x, with radius 2 and length 1; it is a second, distinct product that also
  // carries the name SPACER.
  const TDF_Label ringSpacer =
      d.shapes->AddShape(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), 2, 1).Shape(), false);
  TDataStd_Name::Set(ringSpacer, "SPACER");

  // Builds a location that is a pure translation.
  const auto at = [](double x, double y, double z) {
    gp_Trsf t;
    t.SetTranslation(gp_Vec(x, y, z));
    return TopLoc_Location(t);
  };
  const TDF_Label leaf = d.shapes->NewShape();
  TDataStd_Name::Set(leaf, "LEAF");
  d.shapes->AddComponent(leaf, rod, at(2, 0, 0));
  gp_Trsf lying;
  lying.SetRotation(gp_Ax1(gp::Origin(), gp_Dir(0, 1, 0)), M_PI / 2);
  // A quarter turn about y, then a shift of (0,3,1): the rod's end at (0,0,12) goes to (12,0,0)
  // and then to (12,3,1).
  lying.SetTranslationPart(gp_Vec(0, 3, 1));
  d.shapes->AddComponent(leaf, rod, TopLoc_Location(lying));
  d.shapes->AddComponent(leaf, ringSpacer, at(0, -4, 0));

  const TDF_Label mid = d.shapes->NewShape();
  TDataStd_Name::Set(mid, "MID");
  d.shapes->AddComponent(mid, leaf, TopLoc_Location());
  d.shapes->AddComponent(mid, leaf, at(0, 20, 0));
  d.shapes->AddComponent(mid, block, at(-15, 0, 0));

  const TDF_Label top = d.shapes->NewShape();
  TDataStd_Name::Set(top, "TOP");
  gp_Trsf turned;
  turned.SetRotation(gp_Ax1(gp::Origin(), gp_Dir(0, 0, 1)), M_PI / 3);
  // A 60-degree turn about z, then a shift of (100,50,25) for the second MID.
  turned.SetTranslationPart(gp_Vec(100, 50, 25));
  d.shapes->AddComponent(top, mid, TopLoc_Location());
  d.shapes->AddComponent(top, mid, TopLoc_Location(turned));
  d.shapes->AddComponent(top, block, at(0, 0, -10));
  d.shapes->AddComponent(top, longName, at(40, 0, 0));
  d.shapes->AddComponent(top, boxSpacer, at(0, 40, 0));
  d.shapes->UpdateAssemblies();
  // BLOCK appears under both TOP and MID, but its placement is added once, to its single
  // representation; (10,0,4) is a corner of its 10×6×4 box.
  d.Write("assembly-nested.step", "MM", 0.001,
          {{"TOP", "CS_TOP", gp_Pnt(5, 6, 7), gp_Dir(0, 0, 1), gp_Dir(0, 1, 0)},
           {"BLOCK", "CS_BLOCK", gp_Pnt(10, 0, 4), gp_Dir(1, 0, 0), gp_Dir(0, 1, 0), "DATUMS"}});
}

}  // namespace
