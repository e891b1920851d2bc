/*
 * Explains in one line why a transfer made no shape. It walks the reader's transfer roots in order
 * and names the first root that is not a product definition. It also names the first product
 * definition that neither places a component nor has a shape definition representation with a
 * representation. The session's graph supplies, for each definition, the entities that refer to
 * it.
 */
#include "sim/step/child/StepNoShapeReason.h"

#include <Interface_EntityIterator.hxx>
#include <Interface_Graph.hxx>
#include <Interface_InterfaceModel.hxx>
#include <STEPControl_Reader.hxx>
#include <StepBasic_ProductDefinition.hxx>
#include <StepRepr_NextAssemblyUsageOccurrence.hxx>
#include <StepRepr_ProductDefinitionShape.hxx>
#include <StepShape_ShapeDefinitionRepresentation.hxx>
#include <XSControl_WorkSession.hxx>

#include "sim/step/child/StepEntityLabel.h"

namespace simstep {
namespace {

constexpr const char* kNothing = ", so there is nothing to read";

// The product "BLOCK" (#6 PRODUCT_DEFINITION).
std::string ProductLabel(const Handle(Interface_InterfaceModel)& model,
                         const Handle(StepBasic_ProductDefinition)& definition) {
  return "the product \"" + StepProductName(definition) + "\" (" + StepEntityLabel(model, definition) + ")";
}

// The reader gives a product definition no shape, not even an empty one,
// when no shape definition gives it a representation and it places no
// components.
bool GivenNoShape(const Interface_Graph& graph, const Handle(StepBasic_ProductDefinition)& definition) {
  // Sharings walks upward, over the entities that refer to the definition, not those it refers to.
  for (Interface_EntityIterator up = graph.Sharings(definition); up.More(); up.Next()) {
    // Only the relating (assembly) side counts: a definition that places a component gets a shape,
    // while one that is only placed does not by this.
    if (const auto usage = Handle(StepRepr_NextAssemblyUsageOccurrence)::DownCast(up.Value());
        !usage.IsNull() && usage->RelatingProductDefinition() == definition)
      return false;
    // A shape definition representation is reached only through a product definition shape that
    // refers to the definition.
    if (Handle(StepRepr_ProductDefinitionShape)::DownCast(up.Value()).IsNull()) continue;
    for (Interface_EntityIterator shape = graph.Sharings(up.Value()); shape.More(); shape.Next()) {
      const auto given = Handle(StepShape_ShapeDefinitionRepresentation)::DownCast(shape.Value());
      // One such representation with a used representation set is enough.
      if (!given.IsNull() && !given->UsedRepresentation().IsNull()) return false;
    }
  }
  // Also reached when nothing refers to the definition at all.
  return true;
}

}  // namespace

std::string WhyTheTransferMadeNoShape(STEPControl_Reader& reader) {
  const Handle(XSControl_WorkSession) session = reader.WS();
  const Handle(Interface_InterfaceModel) model = session->Model();
  const Interface_Graph& graph = session->Graph();
  for (int i = 1; i <= reader.NbRootsForTransfer(); ++i) {
    const Handle(Standard_Transient) root = reader.RootForTransfer(i);
    if (root.IsNull()) continue;
    const auto definition = Handle(StepBasic_ProductDefinition)::DownCast(root);
    // A root of any other type ends the search at once, with its own label.
    if (definition.IsNull()) return StepEntityLabel(model, root) + " gives no shape the STEP reader makes" + kNothing;
    if (GivenNoShape(graph, definition)) {
      return ProductLabel(model, definition) +
             " has no shape: no SHAPE_DEFINITION_REPRESENTATION gives its definition a shape representation" + kNothing;
    }
  }
  // Reached when every root has a way to a shape, or when there are no roots. The std::string is
  // needed because two character pointers cannot be added.
  return "the STEP reader made no shape of the file's products" + std::string(kNothing);
}

}  // namespace simstep
