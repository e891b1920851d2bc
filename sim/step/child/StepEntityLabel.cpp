/*
 * Builds message text for STEP entities and products, giving a placeholder or empty piece instead
 * of failing where the model or file lacks one.
 */
#include "sim/step/child/StepEntityLabel.h"

#include <Interface_InterfaceModel.hxx>
#include <StepBasic_Product.hxx>
#include <StepBasic_ProductDefinition.hxx>
#include <StepBasic_ProductDefinitionFormation.hxx>
#include <TCollection_HAsciiString.hxx>

namespace simstep {

std::string StepEntityLabel(const Handle(Interface_InterfaceModel)& model, const Handle(Standard_Transient)& entity) {
  const Handle(TCollection_HAsciiString) label = model->StringLabel(entity);
  // An entity with no label shows as "#?" followed by its type, for example "#? VECTOR".
  return (label.IsNull() ? "#?" : std::string(label->ToCString())) + " " + model->TypeName(entity, false);
}

std::string StepCannotTake(const std::string& entity, const std::string& why) {
  // An empty reason ends the sentence at the entity, with no trailing colon.
  return "the STEP reader cannot take " + entity + (why.empty() ? "" : ": " + why);
}

std::string StepProductName(const Handle(StepBasic_ProductDefinition)& definition) {
  // Any null link from definition to formation to product, or a product without a name, gives an
  // empty string.
  const Handle(StepBasic_ProductDefinitionFormation) formation = definition.IsNull() ? nullptr : definition->Formation();
  const Handle(StepBasic_Product) product = formation.IsNull() ? nullptr : formation->OfProduct();
  return product.IsNull() || product->Name().IsNull() ? "" : product->Name()->ToCString();
}

}  // namespace simstep
