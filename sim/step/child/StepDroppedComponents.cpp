/*
 * Scans the transferred STEP model in entity order for placements of assembly components, and
 * throws StepReadError at the first component whose usage got no shape although its assembly did.
 * The transfer's results are read through the work session's transient process, so the check has
 * meaning only after the reader's transfer has run.
 */
#include "sim/step/child/StepDroppedComponents.h"

#include <Interface_InterfaceModel.hxx>
#include <STEPControl_Reader.hxx>
#include <StepBasic_ProductDefinition.hxx>
#include <StepRepr_NextAssemblyUsageOccurrence.hxx>
#include <StepRepr_ProductDefinitionShape.hxx>
#include <StepShape_ContextDependentShapeRepresentation.hxx>
#include <Transfer_TransientProcess.hxx>
#include <TransferBRep.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>

#include "sim/step/StepReadError.h"
#include "sim/step/child/StepEntityLabel.h"

namespace simstep {
namespace {

std::string NameOf(const Handle(StepBasic_ProductDefinition)& definition) {
  return "\"" + StepProductName(definition) + "\"";
}

// The usage a placement places, when it places a component.
Handle(StepRepr_NextAssemblyUsageOccurrence) UsagePlacedBy(const Handle(Standard_Transient)& entity) {
  // Only a context-dependent shape representation that names a product relation can place a
  // component; any other entity, or a relation whose definition is not a
  // NEXT_ASSEMBLY_USAGE_OCCURRENCE, yields null and is skipped by the caller.
  const auto placement = Handle(StepShape_ContextDependentShapeRepresentation)::DownCast(entity);
  if (placement.IsNull() || placement->RepresentedProductRelation().IsNull()) return nullptr;
  return Handle(StepRepr_NextAssemblyUsageOccurrence)::DownCast(
      placement->RepresentedProductRelation()->Definition().ProductDefinitionRelationship());
}

}  // namespace

void RefuseDroppedComponents(STEPControl_Reader& reader) {
  const Handle(XSControl_WorkSession) session = reader.WS();
  const Handle(Interface_InterfaceModel) model = session->Model();
  const Handle(Transfer_TransientProcess) process = session->TransferReader()->TransientProcess();
  for (int number = 1; number <= model->NbEntities(); ++number) {
    const Handle(Standard_Transient) placement = model->Value(number);
    const Handle(StepRepr_NextAssemblyUsageOccurrence) usage = UsagePlacedBy(placement);
    if (usage.IsNull()) continue;
    const Handle(StepBasic_ProductDefinition) assembly = usage->RelatingProductDefinition();
    const Handle(StepBasic_ProductDefinition) part = usage->RelatedProductDefinition();
    // Skipped: a usage missing either end, an assembly the transfer made no shape of (so no single
    // component of it is singled out), and a usage that did get a shape.
    if (assembly.IsNull() || part.IsNull() || TransferBRep::ShapeResult(process, assembly).IsNull() ||
        !TransferBRep::ShapeResult(process, usage).IsNull())
      continue;
    // A part with no shape of its own is named as the cause first, since no placement could give
    // it one; otherwise the fault is this placement entity.
    const std::string why = TransferBRep::ShapeResult(process, part).IsNull()
                                ? "the product " + NameOf(part) + " has no shape"
                                : "the reader made no shape of its placement " + StepEntityLabel(model, placement);
    // Only the first dropped component in entity-number order is reported, so any later ones stay
    // unmentioned.
    throw StepReadError("the STEP reader would drop the component " + StepEntityLabel(model, usage) + " (" +
                    NameOf(part) + " in " + NameOf(assembly) + "): " + why);
  }
}

}  // namespace simstep
