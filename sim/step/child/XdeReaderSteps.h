// A checked STEP text read by OpenCASCADE's reader and transferred into a
// document, with the reader's own word on the file kept: a failure or a
// parse error it recorded is a StepReadError, and what it could not read whole
// is judged before anything transfers it (StepReaderRecord.h): a StepReadError
// that names the entity (#id and type) where the transfer uses it, a
// warning where it does not. A transfer that made nothing, or that would
// drop a component, is a StepReadError too.
#pragma once

#include <Standard_Handle.hxx>

#include <string>
#include <string_view>
#include <vector>

class STEPCAFControl_Reader;
class TDocStd_Document;

namespace simstep {

// name: the file's, for the reader's records. Gives one warning for each
// thing left out: "#552 POINT_STYLE, a style, left out: Parameter n0.2
// (marker) : Entity has illegal type".
std::vector<std::string> ReadStepText(STEPCAFControl_Reader& reader, std::string_view text, const std::string& name);

// The first entity the reader could not read whole, and why ("#29 VECTOR:
// Parameter n0.2 (orientation) not an Entity"); empty when it read every
// one. The transfer may stumble over it.
std::string FirstEntityNotRead(STEPCAFControl_Reader& reader);

// Transfers what ReadStepText read, and only that: the documents the file
// names are not read (StepExternalDocuments.h). Gives the warnings of the
// transfer; refuses one that drops a component (StepDroppedComponents.h).
std::vector<std::string> TransferStepText(STEPCAFControl_Reader& reader, const Handle(TDocStd_Document)& doc);

}  // namespace simstep
