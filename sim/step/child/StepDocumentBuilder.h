// The read result of a STEP file from what OpenCASCADE's XDE reader made of
// it (internal to sim/step): each product a part or an assembly with its
// name, layers, material and coordinate systems, a part's shapes checked
// (StepShapeCheck) into features, and warnings for what the reader repaired
// or left out and for what the check left out or demoted.
#pragma once

#include <Standard_Handle.hxx>

#include <string>

#include "sim/step/StepDocument.h"
#include "sim/step/StepImportRules.h"

class STEPCAFControl_Reader;
class TDocStd_Document;

namespace simstep {

// fileName: the file's name without its folder and extension, which names
// what the file leaves unnamed; rules.modelName names the models in the
// warnings. Throws StepReadError when the document holds no product.
StepDocument BuildStepDocument(STEPCAFControl_Reader& reader, const Handle(TDocStd_Document)& doc,
                               const std::u16string& fileName, const StepImportRules& rules);

}  // namespace simstep
