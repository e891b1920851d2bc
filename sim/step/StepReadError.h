// A STEP file the read gives no document of: its text is one line for the
// user (the file can't be opened, the check or the reader refuses it, the
// reader's process failed, memory ran out).
#pragma once

#include <stdexcept>
#include <string>

namespace simstep {

class StepReadError : public std::runtime_error {
 public:
  explicit StepReadError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace simstep
