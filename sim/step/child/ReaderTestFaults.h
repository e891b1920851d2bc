// For tests: the variable QX_SIM_STEP_READER_FAULT makes the reader's
// process fail as a reader may, before it reads, or report what it took
// (the values are listed in sim/step/README.md), and
// QX_SIM_STEP_READER_LIMIT limits its address space alone. Only a build
// with the tests obeys them; in any other they do nothing.
#pragma once

#include "sim/common/ChildRun.h"

namespace simstep {

// Called in the reader's process before the read.
void FailAsTestsAsk(simcommon::ChildChannel& channel);

// Called in the reader's process once it has read, before it answers: the
// largest address space it took, told as a notice where the tests ask, so
// that a test learns it from the reader itself.
void ReportAsTestsAsk(simcommon::ChildChannel& channel);

}  // namespace simstep
