// The documents a STEP file names as where its products' shapes are (a
// PRODUCT_DEFINITION_WITH_ASSOCIATED_DOCUMENTS, an APPLIED_DOCUMENT_REFERENCE)
// are not read (internal to sim/step). The CAD session loads the one file
// it is given, and OpenCASCADE's XDE reader would open each such document
// beside the model or by its absolute path and read it into the model, past
// every check the model meets: a FIFO, a device, a file that names itself.
#pragma once

#include <string>
#include <vector>

class STEPCAFControl_Reader;

namespace simstep {

// Before the reader's transfer, so that it opens none of them and looks
// for none on disk. Gives one warning for each document left out, naming
// the file the file names for it.
std::vector<std::string> LeaveOutExternalDocuments(STEPCAFControl_Reader& reader);

}  // namespace simstep
