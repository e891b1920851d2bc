// A checked STEP text read by OpenCASCADE's reader and transferred into a
// document, with the reader's own word on the file kept: a failure, a parse
// error it recorded, or an entity it could read only with a null where its
// transfer follows it, is a GeomError that names the entity (#id and type)
// where it can, and so is a transfer that made nothing. An entity it could
// not read whole that the transfer does not follow (a style, a layer, an
// annotation) is left out with a warning.
#pragma once

#include <Standard_Handle.hxx>

#include <string>
#include <string_view>
#include <vector>

class STEPCAFControl_Reader;
class TDocStd_Document;

namespace sim {

// name: the file's, for the reader's records. Gives one warning for each
// entity left out: "#552 POINT_STYLE left out: Parameter n0.2 (marker) :
// Entity has illegal type".
std::vector<std::string> ReadStepText(STEPCAFControl_Reader& reader, std::string_view text, const std::string& name);

// The first entity the reader could not read whole, and why ("#29 VECTOR:
// Parameter n0.2 (orientation) not an Entity"); empty when it read every
// one. The transfer may stumble over it.
std::string FirstEntityNotRead(STEPCAFControl_Reader& reader);

// Transfers what ReadStepText read, and only that: the documents the file
// names are not read (StepExternalDocuments.h). Gives the warnings of the
// transfer.
std::vector<std::string> TransferStepText(STEPCAFControl_Reader& reader, const Handle(TDocStd_Document)& doc);

}  // namespace sim
