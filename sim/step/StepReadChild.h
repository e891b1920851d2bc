// The read of a STEP file in the child process that StepReader.cpp runs it
// in (internal to sim/step), and the frames the child answers with.
//
// A lack of memory while reading is told apart as such (StepReadMemory.h):
// the child ends with the out-of-memory answer in place of any other.
//
// Its tests make it fail as a reader may through StepReaderFault.h.
#pragma once

#include <string>

#include "sim/common/ChildRun.h"
#include "sim/step/StepImportRules.h"

namespace sim {

namespace step_answer {
constexpr char kNotice = 'W';       // a warning for the user at once, before the reader starts
constexpr char kNotRead = 'U';      // an entity the reader could not read whole, before the transfer
constexpr char kDocument = 'D';     // the read document (StepDocumentWire)
constexpr char kRefused = 'E';      // the file can't be read: one line why
constexpr char kOutOfMemory = 'M';  // memory ran out while reading (the child may still end by a fault)
}  // namespace step_answer

// Reads the file open at `fd` (which `path` named when it was opened: the
// name a product without one takes) by the session's rules.
void ReadStepFileInChild(int fd, const std::string& path, const StepImportRules& rules,
                         simcommon::ChildChannel& channel);

}  // namespace sim
