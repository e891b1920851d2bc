// The large part of the speed benchmarks, made with OpenCASCADE and written
// as a STEP file: a plate of 12 x 12 bosses, each with a fillet at its foot
// and a hole through it and the plate, chamfered at its top, and rounded
// plate corners. 1,306 faces once the session has split its closed faces:
// planes with 144 inner loops, cylinders, cones and tori, about 2 MB of STEP.
//
// This header carries no OpenCASCADE type: OpenCASCADE's document headers
// and the platform's COM types don't meet in one source.
#pragma once

#include <string>

namespace bench {

// Writes the part, named BOSSPLATE, in millimetres; throws when it can't.
void WriteBossPlate(const std::string& file);

// The file into session as OpenCASCADE's XDE reader reads it for the
// session (names, layers and materials, no colours); false when it can't.
bool ReadWithOpenCascade(const std::string& file);

}  // namespace bench
