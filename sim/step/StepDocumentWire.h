// A read STEP document as bytes, so that it crosses from the process that
// read the file to the session's (internal to sim/step): the plain fields as
// they are, the features' shapes in OpenCASCADE's binary shape format, all
// in one set so that what the shapes share stays shared.
#pragma once

#include <string>
#include <string_view>

#include "sim/step/StepReadResult.h"
#include "sim/step/StepReader.h"

namespace sim {

std::string EncodeStepDocument(const StepReadResult& result);

// The document with each feature's geometry step made again. Throws
// GeomError when the bytes are not a whole document: a product, component
// or shape that is not there, the bytes end early, or the shapes' bytes are
// not the ones written. Every count and length is bounded by the bytes left
// before anything is made of it.
StepDocument DecodeStepDocument(std::string_view bytes);

}  // namespace sim
