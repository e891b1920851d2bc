// What the STEP reader's transfer recorded (internal to sim/step): the file
// entity each shape was made from, and the messages the reader left on the
// entities it repaired or could not make, each with the product whose shape
// holds the entity. Looked up only when asked, so a file the reader took
// without a word costs nothing more.
#pragma once

#include <Interface_Check.hxx>
#include <StepBasic_ProductDefinition.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_TShape.hxx>
#include <XSControl_WorkSession.hxx>

#include <string>
#include <unordered_map>
#include <vector>

namespace simstep {

struct StepReaderNote {
  Handle(StepBasic_ProductDefinition) product;  // null when no product's shape holds the entity
  // The entity and what became of it: "EDGE_LOOP #62 was repaired: Adjacent
  // edges are not connected", "B_SPLINE_CURVE_WITH_KNOTS #63 was left out: ...".
  std::string text;
};

class StepTransferRecord {
 public:
  explicit StepTransferRecord(const Handle(XSControl_WorkSession)& session);

  // The file's entity for the shape, with its name in the file first when it
  // has one: "BLOCK (MANIFOLD_SOLID_BREP #261)", "ADVANCED_FACE #69"; a solid
  // the shape was made from before the shell or face it also is. Empty when
  // the reader made the shape of no entity of its own.
  std::string Describe(const TopoDS_Shape& shape);
  // Whether the shape is what the reader made of a solid of the file.
  bool MadeFromSolid(const TopoDS_Shape& shape);

  // One note per entity the reader left messages on, in file order.
  std::vector<StepReaderNote> Notes();

 private:
  struct Made {
    Handle(Standard_Transient) item;   // the first representation item that made the shape
    Handle(Standard_Transient) solid;  // the first solid among them
  };
  const Made* Find(const TopoDS_Shape& shape);
  std::string Describe(const Handle(Standard_Transient)& entity) const;
  std::string Outcome(const Handle(Standard_Transient)& entity, const Interface_Check& check);
  Handle(StepBasic_ProductDefinition) ProductOf(const Handle(Standard_Transient)& entity);

  Handle(XSControl_WorkSession) session_;
  std::unordered_map<const TopoDS_TShape*, Made> made_;  // filled on first use
  bool mapped_ = false;
  std::unordered_map<const Standard_Transient*, Handle(StepBasic_ProductDefinition)> productOf_;
};

}  // namespace simstep
