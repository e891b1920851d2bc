// The read of a STEP file as the session opens it: the whole read (the
// check, the reader, the document's build) runs in a process of its own
// (child/ReaderProcess.h), so that nothing the reader meets in a file ends
// this one.
#pragma once

#include <functional>
#include <string>

#include "sim/step/StepDocument.h"
#include "sim/step/StepImportRules.h"

namespace simstep {

// A warning the read gives before the reader starts (one that says why the
// read will take long), one line, for the user as soon as it comes.
using StepNoticeSink = std::function<void(const std::string&)>;

// The file is opened here once, and what the reader reads is what was
// opened: a regular file. Throws StepReadError, its text one line for the
// user, when the file can't be read, the check refuses it
// (child/StepFileCheck.h), the reader fails on it, crashes, is stopped or
// killed, memory runs out (here or in the reader's process), it holds no
// shape, or its assemblies nest deeper than the rules take. No product of
// the document contains itself.
StepDocument ReadStepFile(const std::string& path, const StepImportRules& rules, const StepNoticeSink& notice = {});

}  // namespace simstep
