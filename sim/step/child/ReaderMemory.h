// How the reader's process ends when memory ran short while it read
// (internal to sim/step): with the out-of-memory answer, whatever the reader
// did after the allocation that failed (caught the failure and went on to
// answer with what it had, ended in std::terminate, faulted in its
// clean-up), so that the answer of a reader that ran short is never built.
// The shortage is known where the allocation failed (simcommon's
// MemoryShortage: the program's allocation watch, or a lack of memory that
// reached an edge of the read), never guessed from how the process ended.
#pragma once

#include "sim/common/ChildRun.h"

namespace simstep {

// In the reader's process, before anything of the read allocates.
void WatchMemoryInReader(simcommon::ChildChannel& channel);
// Ends the reader's process with the out-of-memory answer.
[[noreturn]] void ExitReaderOutOfMemory();
// The same, where memory is the cause (simcommon::OutOfMemoryIsTheCause):
// before any answer but a notice, and in every handler that ends the read.
void ExitReaderIfOutOfMemory();

}  // namespace simstep
