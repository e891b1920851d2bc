// How the reader's process learns that memory ran out (internal to
// sim/step), so that the read ends with the out-of-memory answer and not as
// a fault of the file: an allocation of ours or of the reader that fails,
// the reader's own word that one did, and a fault that follows it (the
// reader's clean-up after a failed allocation may abort in free() or touch
// what was never made). No failed allocation of the reader is seen where it
// happens, so a fault counts as memory run out when the process's address
// space came within kShortMargin of its limit (ulimit -v): what a failed
// allocation leaves.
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
