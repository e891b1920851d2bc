// The tokens of a STEP exchange file's text: keywords, entity names (#12),
// texts with their '' escapes, binaries, enumerations, numbers, the
// punctuation and /* comments */, with white space skipped. It reads
// anything without failing: what is no token comes back as kBad, a text,
// binary or comment that the file does not close as kUnclosed.
//
// Tokens follow the exchange format; where OpenCASCADE's reader would cut
// the same bytes into other tokens (it ends a text only at a quote followed
// by ',' or ')', takes #12 as an entity's number only when '=' follows on
// its line, skips a run of zero bytes as one token), the lexeme says so, so
// that the check can refuse what the two would read apart.
//
// This header carries no OpenCASCADE type.
#pragma once

#include <cstddef>
#include <string_view>

namespace simstep {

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
  kZeros,  // a run of zero bytes, which the reader skips as blanks
  kBad,
  kUnclosed,  // a text, binary or comment the file ends inside
};

// How OpenCASCADE's reader ends a text: at the first quote, doubled or not,
// that is followed by `[ "\r\n]*` and then ',' or ')'.
struct StepTextEnd {
  // The closing quote is followed that way, so the reader ends the text
  // where the format does.
  bool closes = false;
  // Bytes from the opening quote to the ',' or ')' after the closing quote
  // (when it closes): what the reader holds of the text at once.
  std::size_t span = 0;
  // A doubled quote inside the text followed that way, where the reader
  // ends the text early: its offset (of the quote pair) and line; 0 when none.
  std::size_t earlyOffset = 0;
  std::size_t earlyLine = 0;
};

// A text's bytes from 0x80, and what it would hold were each of them two
// bytes: a text that is not UTF-8 reaches the reader with those bytes read
// as ISO 8859-1 and written in UTF-8 (StepLatin1Texts.h).
struct StepTextWidened {
  std::size_t highBytes = 0;
  std::size_t longestRun = 0;  // as StepLexeme::longestRun
  std::size_t longestRunLine = 0;
};

struct StepLexeme {
  StepToken kind = StepToken::kEnd;
  std::string_view text;
  std::size_t offset = 0;  // of text in the file
  std::size_t line = 1;    // where it begins
  // The longest stretch on one line the reader matches at once for the
  // token (its length, but for a text or comment that runs over lines, and
  // with the blanks the reader looks past after a text or an entity name),
  // and that line: the reader's cost grows with its square.
  std::size_t longestRun = 0;
  std::size_t longestRunLine = 0;
  // An entity name that '=' follows on its line, past spaces and tabs
  // only: the reader takes it as the number of an entity being defined.
  bool defines = false;
  StepTextEnd textEnd;  // of a text
  StepTextWidened widened;  // of a text
};

// What the reader looks past after a quote before the ',' or ')' that ends
// a text: spaces, line breaks and double quotes, but no tab or comment.
bool IsStepBlankAfterText(char c);

// A keyword token that is `keyword` (in capitals) in any case, as the
// reader takes the words of the envelope.
bool IsStepKeyword(const StepLexeme& lexeme, std::string_view keyword);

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
  // Past one character of a text, counting also its bytes from 0x80 (on
  // its line: highOnLine) and the run widened by them.
  void PassInText(StepLexeme& lexeme, std::size_t& run, std::size_t& highOnLine);
  static void Widen(StepLexeme& lexeme, std::size_t run, std::size_t line);
  // Where the reader's look past a quote at `quote` ends: just past the
  // ',' or ')' it looks for, or 0 when it finds none; the blanks it looked
  // past on the quote's line are added to `run`.
  std::size_t ReaderTextEnd(std::size_t quote, std::size_t* run) const;
  StepLexeme ReadText(std::size_t begin);
  StepLexeme ReadComment(std::size_t begin);
  StepLexeme ReadEntityName(std::size_t begin);
  StepLexeme ReadEnumeration(std::size_t begin);
  StepLexeme ReadBinary(std::size_t begin);
  StepLexeme ReadNumber(std::size_t begin);
  void ReadWhile(bool (*accepts)(char));

  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t line_ = 1;
};

}  // namespace simstep
