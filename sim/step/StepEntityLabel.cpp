/*
 * Names a read model's entity for messages: the model's label for it, or "#?" when it has none,
 * then a space and its type name.
 */
#include "sim/step/StepEntityLabel.h"

#include <Interface_InterfaceModel.hxx>
#include <TCollection_HAsciiString.hxx>

namespace sim {

std::string StepEntityLabel(const Handle(Interface_InterfaceModel)& model, const Handle(Standard_Transient)& entity) {
  const Handle(TCollection_HAsciiString) label = model->StringLabel(entity);
  return (label.IsNull() ? "#?" : std::string(label->ToCString())) + " " + model->TypeName(entity, false);
}

}  // namespace sim
