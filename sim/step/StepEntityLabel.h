// An entity of a read STEP model as a message names it (internal to
// sim/step): "#29 VECTOR", its number in the file and its type.
#pragma once

#include <Standard_Handle.hxx>

#include <string>

class Interface_InterfaceModel;
class Standard_Transient;

namespace sim {

std::string StepEntityLabel(const Handle(Interface_InterfaceModel)& model, const Handle(Standard_Transient)& entity);

}  // namespace sim
