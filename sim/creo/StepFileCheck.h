// What the session checks of a STEP file before its reader builds anything
// of it: the text is an exchange file whole and within what the reader
// takes (StepRecordScan), its references resolve and do not loop or nest
// without bound (StepReferenceCheck), and no assembly contains itself or
// nests deeper than the session takes (StepAssemblyCheck). Linear in the
// file's size, without recursion, and free of OpenCASCADE, so that the
// fuzzer runs it alone.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct StepFileCheck {
  std::string problem;  // one line: the first reason the file is refused; empty when it is not
  std::vector<std::string> warnings;
  std::size_t readerStart = 0;  // the reader is handed the text from here (after a byte-order mark)
};

StepFileCheck CheckStepText(std::string_view text);

}  // namespace sim
