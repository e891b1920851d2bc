/*
 * Cuts a STEP file's text into lexemes, one per call of Next, by moving a position through the
 * text and counting its line breaks. Next skips layout, then picks the token by its first
 * character and the one after it, and gives back the span read with where it began. Texts and
 * comments go through Pass one character at a time, which measures their longest stretch on one
 * line; every other token stays on one line, and its run is its length.
 */
#include "sim/creo/StepLexer.h"

namespace sim {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsKeywordChar(char c) { return IsLetter(c) || IsDigit(c) || c == '-'; }
bool IsEnumerationChar(char c) { return IsLetter(c) || IsDigit(c); }
// The layout the reader skips; it takes no other control character.
bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\0'; }

}  // namespace

void StepLexer::ReadWhile(bool (*accepts)(char)) {
  while (at_ < text_.size() && accepts(text_[at_])) ++at_;
}

// Only '\n' counts a line, so "\r\n" counts as one.
void StepLexer::SkipSpace() {
  for (; at_ < text_.size() && IsSpace(text_[at_]); ++at_)
    if (text_[at_] == '\n') ++line_;
}

// A text or comment is first taken with nothing read yet; its kind and text are set again once it
// ends.
StepLexeme StepLexer::Take(StepToken kind, std::size_t begin, std::size_t line) {
  StepLexeme lexeme;
  lexeme.kind = kind;
  lexeme.text = text_.substr(begin, at_ - begin);
  lexeme.offset = begin;
  lexeme.line = line;
  lexeme.longestRun = at_ - begin;
  lexeme.longestRunLine = line;
  return lexeme;
}

// A line break inside a text or comment is no character of it, and ends
// its run on that line.
void StepLexer::Pass(StepLexeme& lexeme, std::size_t& run) {
  const char c = text_[at_++];
  // A '\r' ends the run without counting a line.
  if (c == '\n' || c == '\r') {
    if (c == '\n') ++line_;
    run = 0;
    return;
  }
  if (++run > lexeme.longestRun) {
    lexeme.longestRun = run;
    lexeme.longestRunLine = line_;
  }
}

// A text runs to the first quote that is not doubled.
StepLexeme StepLexer::ReadText(std::size_t begin) {
  StepLexeme lexeme = Take(StepToken::kUnclosed, begin, line_);
  std::size_t run = 0;
  Pass(lexeme, run);
  while (at_ < text_.size()) {
    if (text_[at_] == '\'') {
      // This is looked at before the quote is passed. In 'it''s' the two Passes take the pair and
      // reading goes on; a lone quote closes the text.
      const bool doubled = at_ + 1 < text_.size() && text_[at_ + 1] == '\'';
      Pass(lexeme, run);
      if (!doubled) {
        lexeme.kind = StepToken::kText;
        break;
      }
    }
    Pass(lexeme, run);
  }
  lexeme.text = text_.substr(begin, at_ - begin);
  return lexeme;
}

StepLexeme StepLexer::ReadComment(std::size_t begin) {
  StepLexeme lexeme = Take(StepToken::kUnclosed, begin, line_);
  std::size_t run = 0;
  Pass(lexeme, run);
  Pass(lexeme, run);
  while (at_ < text_.size()) {
    if (text_.substr(at_, 2) == "*/") {
      Pass(lexeme, run);
      Pass(lexeme, run);
      lexeme.kind = StepToken::kComment;
      break;
    }
    Pass(lexeme, run);
  }
  lexeme.text = text_.substr(begin, at_ - begin);
  return lexeme;
}

StepLexeme StepLexer::Next() {
  SkipSpace();
  const std::size_t begin = at_;
  const std::size_t line = line_;
  // Once the end is reached, each call gives kEnd with an empty text.
  if (at_ >= text_.size()) return Take(StepToken::kEnd, begin, line);
  const char c = text_[at_];
  const char next = at_ + 1 < text_.size() ? text_[at_ + 1] : '\0';
  switch (c) {
    case '(': ++at_; return Take(StepToken::kOpen, begin, line);
    case ')': ++at_; return Take(StepToken::kClose, begin, line);
    case ',': ++at_; return Take(StepToken::kComma, begin, line);
    case ';': ++at_; return Take(StepToken::kSemicolon, begin, line);
    case '=': ++at_; return Take(StepToken::kEquals, begin, line);
    case '$': ++at_; return Take(StepToken::kDollar, begin, line);
    case '*': ++at_; return Take(StepToken::kStar, begin, line);
    case '\'': return ReadText(begin);
    case '"':
      ++at_;
      // A binary may not run over a line: a line break before its closing quote makes it kBad, and
      // the end of the file makes it kUnclosed.
      ReadWhile([](char b) { return b != '"' && b != '\n'; });
      if (at_ >= text_.size()) return Take(StepToken::kUnclosed, begin, line);
      if (text_[at_] != '"') return Take(StepToken::kBad, begin, line);
      ++at_;
      return Take(StepToken::kBinary, begin, line);
    case '#':
      ++at_;
      ReadWhile(IsDigit);
      // A # with no digit after it is kBad.
      return Take(at_ - begin > 1 ? StepToken::kEntityName : StepToken::kBad, begin, line);
    case '/':
      if (next == '*') return ReadComment(begin);
      break;
    default:
      break;
  }
  // A dot before a letter begins an enumeration such as .T.; one that no dot closes is kBad. A dot
  // before a digit, as in .5, is read as a number below.
  if (c == '.' && IsLetter(next)) {
    ++at_;
    ReadWhile(IsEnumerationChar);
    if (at_ >= text_.size() || text_[at_] != '.') return Take(StepToken::kBad, begin, line);
    ++at_;
    return Take(StepToken::kEnumeration, begin, line);
  }
  if (IsDigit(c) || c == '.' || ((c == '+' || c == '-') && (IsDigit(next) || next == '.'))) {
    if (c == '+' || c == '-') ++at_;
    const std::size_t digits = at_;
    ReadWhile(IsDigit);
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      ReadWhile(IsDigit);
    }
    // A lone dot with no digit on either side, as in "+." or ". ", is no number.
    if (at_ - digits == 1 && text_[digits] == '.') return Take(StepToken::kBad, begin, line);
    if (at_ < text_.size() && (text_[at_] == 'E' || text_[at_] == 'e')) {
      const std::size_t exponent = at_;
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      const std::size_t exponentDigits = at_;
      ReadWhile(IsDigit);
      if (at_ == exponentDigits) at_ = exponent;  // no exponent: the number ends before the E
    }
    return Take(StepToken::kNumber, begin, line);
  }
  // A ! begins a user-defined keyword; a - may follow the first character but cannot begin a
  // keyword.
  if (IsLetter(c) || c == '!') {
    ++at_;
    ReadWhile(IsKeywordChar);
    return Take(StepToken::kKeyword, begin, line);
  }
  // Any other character, and a / not followed by *, is a single kBad character, so that every call
  // moves on.
  ++at_;
  return Take(StepToken::kBad, begin, line);
}

}  // namespace sim
