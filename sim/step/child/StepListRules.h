// The lists of an entity that OpenCASCADE's reader needs filled: its
// checks (which it runs on every entity it reads) or its transfer read the
// first element, or every row as long as the first, without asking how
// many there are, and so fault on an empty list or a short row. Found by
// reading the readers' ReadStep and Check functions for the types a
// geometry file uses and confirmed on the installed library, each by a
// file with that list emptied.
//
// This header carries no OpenCASCADE type.
#pragma once

#include <cstddef>
#include <string_view>

namespace simstep {

enum class StepListShape {
  kFilled,  // at least one element
  kRows,    // a list of rows, at least one, each filled and as long as the first
};

struct StepListRule {
  std::string_view type;  // the record's, as the file writes it
  bool inComplex;         // a record of a complex instance, whose parameters are its own only
  std::size_t parameter;  // its place in the record, from 0
  StepListShape shape;
  std::string_view holds;  // what the list holds, as a message names it
};

// The rule for a parameter of a record, or null when the reader takes
// that parameter empty.
const StepListRule* FindStepListRule(std::string_view type, bool inComplex, std::size_t parameter);

}  // namespace simstep
