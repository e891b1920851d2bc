// A component of an assembly that the STEP reader's transfer made no shape
// of (internal to sim/step): the file places it (a
// CONTEXT_DEPENDENT_SHAPE_REPRESENTATION gives its usage a placement) in an
// assembly the transfer read, yet the reader's document would have the
// assembly without it. The reader says nothing of this, so the check after
// the transfer does.
#pragma once

class STEPControl_Reader;

namespace simstep {

// Throws StepReadError naming the first such component: its usage (#id and
// type), its product and the assembly, and why it has no shape.
void RefuseDroppedComponents(STEPControl_Reader& reader);

}  // namespace simstep
