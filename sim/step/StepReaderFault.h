// For tests: the variable QX_SIM_STEP_READER_FAULT makes the reader's
// process fail as a reader may, before it reads (the values are listed in
// this folder's README), and QX_SIM_STEP_READER_LIMIT limits its address
// space alone. Only a build with the tests obeys them; in any other they do
// nothing.
#pragma once

#include "sim/common/ChildRun.h"

namespace sim {

// Called in the reader's process before the read; `outOfMemory` ends it as
// memory that ran out does.
void FailAsTestsAsk(simcommon::ChildChannel& channel, void (*outOfMemory)());

}  // namespace sim
