// The reader's road, in the reader's process (internal to sim/step): the
// file checked before the reader builds anything of it
// (StepFileCheck), read and transferred by OpenCASCADE's XDE reader, and
// built into the session's document (StepDocumentBuilder). The reader is a
// library we don't own that faults, loops or exhausts memory on some
// files, so the session runs this in a process of its own
// (parent/ReadStepFile.cpp).
#pragma once

#include <functional>
#include <string>

#include "sim/step/StepDocument.h"
#include "sim/step/StepImportRules.h"

namespace simstep {

// Set once before the first read of a process: the reader's message
// resources come from the installed library (never the working folder),
// its translators are made, and it prints nothing.
void PrepareStepReading();

// What the read says while it runs, before its result.
struct StepReadListener {
  // A warning the user should have at once, before the reader starts
  // (one that says why the read will take long), one line each.
  std::function<void(const std::string&)> notice;
  // The reader read the file but could not read an entity of it whole:
  // which entity and why ("#29 VECTOR: ..."), before the transfer that may
  // stumble over it begins.
  std::function<void(const std::string&)> beforeTransfer;
};

// Reads the file open at `fd` (a regular file, which `path` named: the name
// a product without one takes) by the session's rules. Throws
// StepReadError, its text one line for the user.
StepDocument ReadStepFileHere(int fd, const std::string& path, const StepImportRules& rules,
                              const StepReadListener& listener);

}  // namespace simstep
