// An entity of a read STEP model as a message names it (internal to
// sim/step): "#29 VECTOR", its number in the file and its type.
#pragma once

#include <Standard_Handle.hxx>

#include <string>

class Interface_InterfaceModel;
class Standard_Transient;
class StepBasic_ProductDefinition;

namespace simstep {

std::string StepEntityLabel(const Handle(Interface_InterfaceModel)& model, const Handle(Standard_Transient)& entity);

// The refusal of a file for an entity the reader could not take (its
// label, and what it is where that helps), and why: "the STEP reader
// cannot take #29 VECTOR: ...".
std::string StepCannotTake(const std::string& entity, const std::string& why);

// The name of the product a product definition defines, as the file gives
// it; empty where the file gives none or the reader could not read it.
std::string StepProductName(const Handle(StepBasic_ProductDefinition)& definition);

}  // namespace simstep
