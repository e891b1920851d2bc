// What the session checks of a STEP file before its reader builds anything
// of it: its first bytes say it is an exchange file at all (StepHeadProblem,
// which a caller can ask before it reads the rest); the text is an exchange
// file whole and within what the reader takes, cut into the tokens the
// reader cuts it into (StepRecordScan); its references resolve and do not
// loop or nest without bound (StepReferenceCheck); and no assembly contains
// itself or nests deeper than the session takes (StepAssemblyCheck). It also
// finds the lists that will make the reader slow, to say so, and the texts
// that are not UTF-8, to have them read as ISO 8859-1. Linear in the file's
// size, without recursion, holding about the file's size at most beside
// it, and free of OpenCASCADE, so that the fuzzer runs it alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sim/step/child/StepLatin1Texts.h"

namespace simstep {

// The reader's parser walks a list to its end for each value it adds, so
// the time a file's lists take it grows with the sum of the squares of
// their lengths, whether one list is long or many are: about 0.8 ns for
// each squared value here (bench/StepListCostBench), 1.3 s for one list of
// 40,000 values as for 64 of 5,000, 5 s for 4 of 40,000, 7 s for 20 of
// 20,000. A file whose lists add up to this much (about 3 s) is named
// before the read.
constexpr std::uint64_t kStepSlowListWork = 4'000'000'000;
// Beside the longest lists of such a file, those this long are counted:
// from about here on a list's square costs the parser more than its values
// do (about 1 us each).
constexpr std::size_t kStepLongList = 1000;

// How many of a file's first bytes decide whether it is a STEP file at all.
constexpr std::size_t kStepHeadBytes = 65536;
// Why a file whose first bytes are `head` (kStepHeadBytes of them, or the
// whole file when it is shorter) is not a STEP file; empty when it may be one.
std::string StepHeadProblem(std::string_view head);

struct StepFileCheck {
  std::string problem;  // one line: the first reason the file is refused; empty when it is not
  std::vector<std::string> warnings;
  // For the user before the reader starts: why the read will take long (the
  // longest lists of a file whose lists make the reader's parser slow),
  // one line each.
  std::vector<std::string> notices;
  std::size_t readerStart = 0;  // the reader is handed the text from here (after a byte-order mark)
  // The texts the reader is handed read as ISO 8859-1 (StepLatin1Texts.h).
  std::vector<StepTextSpan> latin1Texts;
};

// The same first line as StepHeadProblem for a file whose head it refuses.
// assemblyDepthLimit: the levels of components below the top assembly the
// session takes (StepImportRules); slowWork: the sum of the squares of the
// lists' lengths from which a file is said to make the reader slow.
StepFileCheck CheckStepText(std::string_view text, std::size_t assemblyDepthLimit,
                            std::uint64_t slowWork = kStepSlowListWork);

}  // namespace simstep
