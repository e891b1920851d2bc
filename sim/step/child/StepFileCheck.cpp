#include "sim/step/child/StepFileCheck.h"

#include <algorithm>

#include "sim/step/child/StepAssemblyCheck.h"
#include "sim/step/child/StepLexer.h"
#include "sim/step/child/StepRecordScan.h"
#include "sim/step/child/StepReferenceCheck.h"

namespace simstep {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// What a head of nothing but blanks (zero bytes among them) and comments holds.
std::string WhatComesFirst(std::string_view head, bool comments) {
  if (std::all_of(head.begin(), head.end(), [](char c) { return c == '\0'; })) return "zero bytes";
  return comments ? "blanks and comments" : "blanks";
}

// 120000 as "120,000".
std::string Grouped(std::size_t number) {
  std::string digits = std::to_string(number);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

// Where a list lies: "#12 DIRECTION on line 8", or "the header's FILE_NAME on line 3".
std::string ListPlace(const StepRecords& records, const StepLongList& list) {
  const std::string type(list.type);
  const std::string holder = list.entity == kStepHeaderRecord
                                 ? "the header's " + type
                                 : "#" + std::to_string(records.entities[list.entity].id) + " " + type;
  return holder + " on line " + std::to_string(list.line);
}

std::size_t LongestOf(const std::vector<StepLongList>& lists) {
  std::size_t longest = 0;
  for (const StepLongList& list : lists) longest = std::max(longest, list.length);
  return longest;
}

// The longest lists of a file whose lists make the reader slow, and how
// many more are long.
std::vector<std::string> SlowListNotices(const StepRecords& records, std::uint64_t slowWork) {
  if (records.listWork < slowWork) return {};
  const std::string why =
      ": the reader's time grows with the square of each list's length, and this file's lists add up to a slow read";
  std::vector<std::string> notices;
  // A list shorter than kStepLongList costs the parser more through its
  // values than through its square: named only where no list is longer.
  for (const StepLongList& list : records.longLists) {
    if (list.length >= kStepLongList || list.length == LongestOf(records.longLists))
      notices.push_back(ListPlace(records, list) + " holds a list of " + Grouped(list.length) + " values" + why);
  }
  if (records.moreLongLists > 0) {
    const char* hold = records.moreLongLists > 1 ? " more lists hold " : " more list holds ";
    notices.push_back(Grouped(records.moreLongLists) + hold + Grouped(kStepLongList) + " values or more" + why);
  }
  return notices;
}

}  // namespace

// The reader skips blanks, zero bytes and comments before ISO-10303-21;,
// however many; the check looks for it in the head alone, so that a file
// of nothing but those is refused before it is read.
std::string StepHeadProblem(std::string_view head) {
  const bool whole = head.size() < kStepHeadBytes;
  if (head.empty()) return "not a STEP file (it is empty)";
  const std::size_t start = head.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  StepLexer lexer(head, start);
  StepLexeme first = lexer.Next();
  bool comments = false;
  for (; first.kind == StepToken::kComment || first.kind == StepToken::kZeros; first = lexer.Next())
    comments = comments || first.kind == StepToken::kComment;
  const bool cutByHead = !whole && first.kind != StepToken::kEnd && first.offset + first.text.size() >= head.size();
  if (first.kind == StepToken::kEnd || (first.kind == StepToken::kUnclosed && first.text.starts_with("/*"))) {
    const std::string what = WhatComesFirst(head.substr(start), comments || first.kind == StepToken::kUnclosed);
    if (whole) return "not a STEP file (it holds nothing but " + what + ")";
    return "not a STEP file (its first " + std::to_string(kStepHeadBytes) + " bytes are nothing but " + what + ")";
  }
  if (cutByHead) {
    return "not a STEP file (ISO-10303-21; is not within its first " + std::to_string(kStepHeadBytes) + " bytes)";
  }
  if (!IsStepKeyword(first, "ISO-10303-21"))
    return "not a STEP file (it does not begin with ISO-10303-21;)";
  return {};
}

StepFileCheck CheckStepText(std::string_view text, std::size_t assemblyDepthLimit, std::uint64_t slowWork) {
  StepFileCheck check;
  check.problem = StepHeadProblem(text.substr(0, kStepHeadBytes));
  if (!check.problem.empty()) return check;
  StepRecords records = ScanStepRecords(text, StepAssemblyPicks(), kStepLongList);
  check.warnings = std::move(records.warnings);
  check.notices = SlowListNotices(records, slowWork);
  check.readerStart = records.readerStart;
  check.latin1Texts = std::move(records.latin1Texts);
  check.problem = std::move(records.problem);
  if (check.problem.empty()) check.problem = ResolveStepReferences(records);
  if (check.problem.empty()) check.problem = CheckStepReferences(records);
  if (check.problem.empty()) check.problem = CheckStepAssembly(records, assemblyDepthLimit);
  return check;
}

}  // namespace simstep
