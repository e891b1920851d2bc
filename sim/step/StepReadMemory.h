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

namespace sim {

// Set before anything of the read allocates.
void WatchMemory(simcommon::ChildChannel& channel);
// Ends the process with the out-of-memory answer.
[[noreturn]] void OutOfMemory();
// The same, when memory ran short in this process: before any answer but a
// notice.
void OutOfMemoryIfShort();

}  // namespace sim
