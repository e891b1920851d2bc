#include "sim/creo/StepLexer.h"

namespace sim {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsKeywordChar(char c) { return IsLetter(c) || IsDigit(c) || c == '-'; }
bool IsEnumerationChar(char c) { return IsLetter(c) || IsDigit(c); }
// Control characters outside texts are layout, as blanks are.
bool IsSpace(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

void StepLexer::Advance(std::size_t count) {
  for (std::size_t end = at_ + count; at_ < end; ++at_)
    if (text_[at_] == '\n') ++line_;
}

void StepLexer::ReadWhile(bool (*accepts)(char)) {
  while (at_ < text_.size() && accepts(text_[at_])) ++at_;
}

StepLexeme StepLexer::Take(StepToken kind, std::size_t begin, std::size_t line) {
  StepLexeme lexeme;
  lexeme.kind = kind;
  lexeme.text = text_.substr(begin, at_ - begin);
  lexeme.offset = begin;
  lexeme.line = line;
  return lexeme;
}

void StepLexer::SkipSpaceAndComments(StepLexeme& unclosed) {
  while (at_ < text_.size()) {
    if (IsSpace(text_[at_])) {
      Advance(1);
    } else if (text_.substr(at_, 2) == "/*") {
      const std::size_t begin = at_;
      const std::size_t line = line_;
      const std::size_t end = text_.find("*/", at_ + 2);
      if (end == std::string_view::npos) {
        Advance(text_.size() - at_);
        unclosed = Take(StepToken::kUnclosed, begin, line);
        return;
      }
      Advance(end + 2 - at_);
    } else {
      return;
    }
  }
}

// A text runs to the first quote that is not doubled; a line break inside
// it is no character of it.
void StepLexer::ReadText(StepLexeme& lexeme) {
  std::size_t run = 0;
  ++at_;
  while (at_ < text_.size()) {
    const char c = text_[at_];
    if (c == '\'') {
      if (at_ + 1 < text_.size() && text_[at_ + 1] == '\'') {
        at_ += 2;
        run += 2;
        continue;
      }
      ++at_;
      lexeme.kind = StepToken::kText;
      break;
    }
    if (c == '\n' || c == '\r') {
      run = 0;
      Advance(1);
      continue;
    }
    ++at_;
    if (++run > lexeme.longestRun) {
      lexeme.longestRun = run;
      lexeme.longestRunLine = line_;
    }
  }
  lexeme.text = text_.substr(lexeme.offset, at_ - lexeme.offset);
}

StepLexeme StepLexer::Next() {
  StepLexeme unclosed;
  SkipSpaceAndComments(unclosed);
  if (unclosed.kind == StepToken::kUnclosed) return unclosed;
  const std::size_t begin = at_;
  const std::size_t line = line_;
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
    case '\'': {
      StepLexeme text = Take(StepToken::kUnclosed, begin, line);
      ReadText(text);
      return text;
    }
    case '"': {
      ++at_;
      ReadWhile([](char b) { return b != '"' && b != '\n'; });
      if (at_ >= text_.size() || text_[at_] != '"') return Take(at_ >= text_.size() ? StepToken::kUnclosed : StepToken::kBad, begin, line);
      ++at_;
      return Take(StepToken::kBinary, begin, line);
    }
    case '#':
      ++at_;
      ReadWhile(IsDigit);
      return Take(at_ - begin > 1 ? StepToken::kEntityName : StepToken::kBad, begin, line);
    default:
      break;
  }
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
    if (at_ - digits == 1 && text_[digits] == '.') return Take(StepToken::kBad, begin, line);
    if (at_ < text_.size() && (text_[at_] == 'E' || text_[at_] == 'e')) {
      const std::size_t exponent = at_;
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      const std::size_t expDigits = at_;
      ReadWhile(IsDigit);
      if (at_ == expDigits) at_ = exponent;  // not an exponent: the number ends before it
    }
    return Take(StepToken::kNumber, begin, line);
  }
  if (IsLetter(c) || c == '!') {
    ++at_;
    ReadWhile(IsKeywordChar);
    return Take(StepToken::kKeyword, begin, line);
  }
  ++at_;
  return Take(StepToken::kBad, begin, line);
}

}  // namespace sim
