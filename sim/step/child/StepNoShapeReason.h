// Why OpenCASCADE's transfer of a read STEP model made no shape at all
// where no entity's transfer failed (internal to sim/step): the first
// product of the file that gives none, and what it lacks.
#pragma once

#include <string>

class STEPControl_Reader;

namespace simstep {

// One line for the user.
std::string WhyTheTransferMadeNoShape(STEPControl_Reader& reader);

}  // namespace simstep
