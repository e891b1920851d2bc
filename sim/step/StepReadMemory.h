// How the reader's process learns that memory ran out (internal to
// sim/step), so that the read ends with the out-of-memory answer and not as
// a fault of the file: an allocation by new that fails, the reader's own
// word that one of its allocations did, an exception that could not be made
// (std::terminate), and a fault that follows a failed allocation (the
// reader's clean-up after one may abort in free() or touch what was never
// made). The reader's allocations that fail are not seen where they fail,
// so a fault counts as memory run out when the process's address space came
// within 16 MB of its limit (ulimit -v): what a failed allocation leaves.
#pragma once

#include "sim/common/ChildRun.h"

namespace sim {

// Set before anything of the read allocates.
void WatchMemory(ChildChannel& channel);
// Set once the reader's messages go nowhere else (after PrepareStepReading).
void WatchReaderMessages();
// Ends the process with the out-of-memory answer.
[[noreturn]] void OutOfMemory();

}  // namespace sim
