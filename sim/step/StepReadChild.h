// The read of a STEP file in the child process that StepReader.cpp runs it
// in (internal to sim/step), and the frames the child answers with.
//
// A lack of memory while reading is told apart as such: an allocation of
// ours or of the reader that fails, or the reader's own word that one did,
// ends the child at once with the out-of-memory answer, before the reader
// goes on in a state it did not foresee.
//
// For tests, the variable QX_SIM_STEP_READER_FAULT makes the child end as
// a reader that fails would, before it reads: a signal's name (SIGSEGV,
// SIGKILL, ...) ends it by that signal, "exit" ends it without an answer,
// "cut" with a document cut short, "memory" as out of memory, "hang"
// waits for ever, and in a build with the sanitizers "sanitizer" makes a
// sanitizer report an error.
#pragma once

#include <string>

#include "sim/common/ChildRun.h"

namespace sim {

namespace step_answer {
constexpr char kNotice = 'W';       // a warning for the user at once, before the reader starts
constexpr char kNotRead = 'U';      // an entity the reader could not read whole, before the transfer
constexpr char kDocument = 'D';     // the read document (StepDocumentWire)
constexpr char kRefused = 'E';      // the file can't be read: one line why
constexpr char kOutOfMemory = 'M';  // memory ran out while reading
}  // namespace step_answer

void ReadStepFileInChild(const std::string& path, ChildChannel& channel);

}  // namespace sim
