// What the STEP reader reads without a word but the transfer would turn
// into something the file does not say (internal to sim/step): a
// transformation whose placements are no axis placements (the transfer
// places the shape as if it had none), a mapped item it cannot place, a
// unit's conversion factor that is not a positive number (the reader reads
// a $ there as 0 and records nothing), a measure without a value. The
// reader's own record (Interface_Check) holds what it could not read; these
// it read.
#pragma once

#include <Standard_Handle.hxx>

#include <string>
#include <vector>

class Interface_InterfaceModel;

namespace simstep {

struct StepFlaw {
  int number = 0;   // the entity's, in the reader's model
  std::string why;  // what is wrong with it, one line
};

// At most one per entity, in the model's order. Linear in the model.
std::vector<StepFlaw> UnrecordedFlaws(const Handle(Interface_InterfaceModel)& model);

}  // namespace simstep
