// The reader's process, which parent/ReadStepFile.cpp starts (internal to
// sim/step): it runs the reader's road (ReaderRoad.h) and answers in the
// frames of ../ReaderFrames.h.
//
// A lack of memory while reading is told apart as such (ReaderMemory.h):
// the process ends with the out-of-memory answer in place of any other.
//
// Its tests make it fail as a reader may through ReaderTestFaults.h.
#pragma once

#include <string>

#include "sim/common/ChildRun.h"
#include "sim/step/StepImportRules.h"

namespace simstep {

// Reads the file open at `fd` (which `path` named when it was opened: the
// name a product without one takes) by the session's rules.
void ReadStepFileInChild(int fd, const std::string& path, const StepImportRules& rules,
                         simcommon::ChildChannel& channel);

}  // namespace simstep
