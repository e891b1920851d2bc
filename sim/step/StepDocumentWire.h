// A read STEP document as bytes, so that it crosses from the process that
// read the file to the session's: the plain fields as they are, the
// features' shapes in OpenCASCADE's binary shape format, all in one set so
// that what the shapes share stays shared.
#pragma once

#include <string>
#include <string_view>

#include "sim/step/StepDocument.h"

namespace simstep {

std::string EncodeStepDocument(const StepDocument& document);

// The document the bytes carry. Throws StepReadError when they are not a
// whole document: a product, component or shape that is not there, a
// feature of no kind, the bytes end early, or the shapes' bytes are not the
// ones written. Every count and length is bounded by the bytes left before
// anything is made of it.
StepDocument DecodeStepDocument(std::string_view bytes);

}  // namespace simstep
