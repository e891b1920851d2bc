/*
 * Builds the boss plate with OpenCASCADE booleans, fillets and chamfers, writes it as a STEP part,
 * and reads a STEP file back through the XDE reader. The bosses are fused onto the box, the fused
 * shape is filleted, the holes are cut, and then the chamfers are made. Each stage picks its edges
 * from the shape the stage before returned, and any failed stage throws.
 */
#include "bench/support/BossPlate.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <STEPCAFControl_Controller.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <XCAFApp_Application.hxx>

#include <cmath>
#include <stdexcept>

#include "tests/common/StepPartWriting.h"

namespace bench {
namespace {

constexpr int kPerRow = 12;
constexpr double kPitch = 20, kBoss = 6, kHole = 3, kPlate = 8, kHeight = 10;

// Places centres on a row-major grid of kPerRow per row, starting one pitch in: i = 13 gives (40,
// 40).
gp_Pnt Centre(int i, double z) { return gp_Pnt(kPitch * (i % kPerRow + 1), kPitch * (i / kPerRow + 1), z); }

gp_Pnt Middle(const BRepAdaptor_Curve& curve) {
  return curve.Value((curve.FirstParameter() + curve.LastParameter()) / 2);
}

// Runs one boolean of the object against every tool at once, then lets SimplifyResult merge the
// same-domain faces and edges the operation left.
template <class Operation>
TopoDS_Shape Boolean(const TopoDS_Shape& object, const TopTools_ListOfShape& tools) {
  TopTools_ListOfShape objects;
  objects.Append(object);
  Operation operation;
  operation.SetArguments(objects);
  operation.SetTools(tools);
  operation.Build();
  if (!operation.IsDone()) throw std::runtime_error("the boss plate's boolean failed");
  operation.SimplifyResult();
  return operation.Shape();
}

TopoDS_Shape MakeBossPlate() {
  // The box reaches one pitch beyond the outer bosses: 20 x 13 = 260 on a side.
  const double side = kPitch * (kPerRow + 1);
  TopTools_ListOfShape bosses, holes;
  for (int i = 0; i < kPerRow * kPerRow; ++i) {
    bosses.Append(BRepPrimAPI_MakeCylinder(gp_Ax2(Centre(i, kPlate), gp::DZ()), kBoss, kHeight).Shape());
    // The hole cylinders run from z = -1 to 19, past both the plate's underside and the bosses'
    // tops at 18.
    holes.Append(BRepPrimAPI_MakeCylinder(gp_Ax2(Centre(i, -1), gp::DZ()), kHole, kPlate + kHeight + 2).Shape());
  }
  const TopoDS_Shape fused = Boolean<BRepAlgoAPI_Fuse>(BRepPrimAPI_MakeBox(side, side, kPlate).Shape(), bosses);

  // Fillets at the bosses' feet (circles on the plate's top) and along the
  // plate's four upright edges.
  BRepFilletAPI_MakeFillet fillets(fused);
  for (TopExp_Explorer it(fused, TopAbs_EDGE); it.More(); it.Next()) {
    const BRepAdaptor_Curve curve(TopoDS::Edge(it.Current()));
    const double rise = std::abs(curve.Value(curve.FirstParameter()).Z() - curve.Value(curve.LastParameter()).Z());
    // Circles whose midpoint lies at z = kPlate, the plate's top, take a 1.5 fillet. Straight
    // edges whose ends differ in height by more than 1 take a 4 fillet.
    if (curve.GetType() == GeomAbs_Circle && std::abs(Middle(curve).Z() - kPlate) < 1e-6)
      fillets.Add(1.5, TopoDS::Edge(it.Current()));
    if (curve.GetType() == GeomAbs_Line && rise > 1) fillets.Add(4, TopoDS::Edge(it.Current()));
  }
  fillets.Build();
  if (!fillets.IsDone()) throw std::runtime_error("the boss plate's fillets failed");
  const TopoDS_Shape drilled = Boolean<BRepAlgoAPI_Cut>(fillets.Shape(), holes);

  // Chamfers round the holes' top edges.
  BRepFilletAPI_MakeChamfer chamfers(drilled);
  for (TopExp_Explorer it(drilled, TopAbs_EDGE); it.More(); it.Next()) {
    const BRepAdaptor_Curve curve(TopoDS::Edge(it.Current()));
    // Circles of radius kHole at z = 8 + 10 = 18, the bosses' tops, take a 0.8 chamfer.
    if (curve.GetType() == GeomAbs_Circle && std::abs(curve.Circle().Radius() - kHole) < 1e-6 &&
        std::abs(Middle(curve).Z() - (kPlate + kHeight)) < 1e-6)
      chamfers.Add(0.8, TopoDS::Edge(it.Current()));
  }
  chamfers.Build();
  if (!chamfers.IsDone()) throw std::runtime_error("the boss plate's chamfers failed");
  return chamfers.Shape();
}

}  // namespace

// Writes the part, named BOSSPLATE, in millimetres.
void WriteBossPlate(const std::string& file) {
  // Clearing the default messenger's printers silences OpenCASCADE's messages during the write.
  Message::DefaultMessenger()->ChangePrinters().Clear();
  if (!WriteStepPart(MakeBossPlate(), "BOSSPLATE", file)) throw std::runtime_error("the boss plate can't be written to " + file);
}

bool ReadWithOpenCascade(const std::string& file) {
  STEPCAFControl_Controller::Init();
  STEPCAFControl_Reader reader;
  reader.SetNameMode(true);
  reader.SetLayerMode(true);
  reader.SetMatMode(true);
  reader.SetColorMode(false);
  // Any result other than IFSelect_RetDone counts as failure, before a document is made.
  if (reader.ReadFile(file.c_str()) != IFSelect_RetDone) return false;
  const Handle(XCAFApp_Application) app = XCAFApp_Application::GetApplication();
  Handle(TDocStd_Document) doc;
  app->NewDocument("MDTV-XCAF", doc);
  const bool transferred = reader.Transfer(doc);
  // The document is closed whatever the transfer returned, so only the result is kept.
  app->Close(doc);
  return transferred;
}

}  // namespace bench
