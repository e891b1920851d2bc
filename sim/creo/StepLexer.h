// The tokens of a STEP exchange file's text: keywords, entity names (#12),
// texts with their '' escapes, binaries, enumerations, numbers, the
// punctuation and /* comments */, with white space skipped. It reads
// anything without failing: what is no token comes back as kBad, a text,
// binary or comment that the file does not close as kUnclosed.
//
// This header carries no OpenCASCADE type.
#pragma once

#include <cstddef>
#include <string_view>

namespace sim {

enum class StepToken {
  kEnd,
  kKeyword,      // HEADER, DIRECTION, END-ISO-10303-21, !USER_DEFINED
  kEntityName,   // #12
  kText,         // 'it''s', quotes included
  kBinary,       // "0F3", quotes included
  kEnumeration,  // .T.
  kNumber,       // 12, -1.5E-3
  kOpen,
  kClose,
  kComma,
  kSemicolon,
  kEquals,
  kDollar,  // a value not given
  kStar,    // a value derived
  kComment,
  kBad,
  kUnclosed,  // a text, binary or comment the file ends inside
};

struct StepLexeme {
  StepToken kind = StepToken::kEnd;
  std::string_view text;
  std::size_t offset = 0;  // of text in the file
  std::size_t line = 1;    // where it begins
  // The token's longest stretch on one line (its length, but for a text or
  // comment that runs over lines), and that line: the reader's cost grows
  // with its square.
  std::size_t longestRun = 0;
  std::size_t longestRunLine = 0;
};

class StepLexer {
 public:
  explicit StepLexer(std::string_view text, std::size_t offset = 0) : text_(text), at_(offset) {}

  StepLexeme Next();
  // The line of the next character to read.
  std::size_t Line() const { return line_; }

 private:
  void SkipSpace();
  StepLexeme Take(StepToken kind, std::size_t begin, std::size_t line);
  // Past one character of a text or comment, counting lines and the run.
  void Pass(StepLexeme& lexeme, std::size_t& run);
  StepLexeme ReadText(std::size_t begin);
  StepLexeme ReadComment(std::size_t begin);
  void ReadWhile(bool (*accepts)(char));

  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t line_ = 1;
};

}  // namespace sim
