// A checked STEP text read by OpenCASCADE's reader and transferred into a
// document, with the reader's faults caught (StepFaultGuard) and its own
// word on the file kept: a failure, a fault it carried on from, or a parse
// error it recorded is a GeomError that names the entity (#id and type)
// where it can.
#pragma once

#include <Standard_Handle.hxx>

#include <string>
#include <string_view>

class STEPCAFControl_Reader;
class TDocStd_Document;

namespace sim {

class StepFaultGuard;

// name: the file's, for the reader's records.
void ReadStepText(STEPCAFControl_Reader& reader, std::string_view text, const std::string& name,
                  StepFaultGuard& guard);

// Transfers what ReadStepText read.
void TransferStepText(STEPCAFControl_Reader& reader, const Handle(TDocStd_Document)& doc, StepFaultGuard& guard);

}  // namespace sim
