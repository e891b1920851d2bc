// Whether an entity of a read STEP model is of an OpenCASCADE type or one
// derived from it (internal to sim/step); false for no entity at all.
#pragma once

#include <Standard_Transient.hxx>
#include <Standard_Type.hxx>

namespace simstep {

template <class T>
bool IsStepKind(const Handle(Standard_Transient)& entity) {
  return !entity.IsNull() && entity->IsKind(STANDARD_TYPE(T));
}

}  // namespace simstep
