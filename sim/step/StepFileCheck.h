// What the session checks of a STEP file before its reader builds anything
// of it: its first bytes say it is an exchange file at all (StepHeadProblem,
// which a caller can ask before it reads the rest); the text is an exchange
// file whole and within what the reader takes, cut into the tokens the
// reader cuts it into (StepRecordScan); its references resolve and do not
// loop or nest without bound (StepReferenceCheck); and no assembly contains
// itself or nests deeper than the session takes (StepAssemblyCheck). It also
// finds the lists long enough to make the reader slow, to say so, and the
// texts that are not UTF-8, to have them read as ISO 8859-1. Linear
// in the file's size, without recursion, holding about the file's size at
// most beside it, and free of OpenCASCADE, so that the fuzzer runs it alone.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "sim/step/StepLatin1Texts.h"

namespace sim {

// A list this long makes the reader's parser slow: it walks a list to its
// end for each value it adds, so its time grows with the square of the
// list's length (here about 2 s for a list of 50,000 values, 25 s for
// 160,000, 90 s for 300,000).
constexpr std::size_t kStepSlowListLength = 50000;

// How many of a file's first bytes decide whether it is a STEP file at all.
constexpr std::size_t kStepHeadBytes = 65536;
// Why a file whose first bytes are `head` (kStepHeadBytes of them, or the
// whole file when it is shorter) is not a STEP file; empty when it may be one.
std::string StepHeadProblem(std::string_view head);

struct StepFileCheck {
  std::string problem;  // one line: the first reason the file is refused; empty when it is not
  std::vector<std::string> warnings;
  // For the user before the reader starts: why the read will take long (the
  // longest lists that make the reader's parser slow), one line each.
  std::vector<std::string> notices;
  std::size_t readerStart = 0;  // the reader is handed the text from here (after a byte-order mark)
  // The texts the reader is handed read as ISO 8859-1 (StepLatin1Texts.h).
  std::vector<StepTextSpan> latin1Texts;
};

// The same first line as StepHeadProblem for a file whose head it refuses.
// slowList: the length from which a list is said to make the reader slow.
StepFileCheck CheckStepText(std::string_view text, std::size_t slowList = kStepSlowListLength);

}  // namespace sim
