/*
 * Splits a STEP text into lexemes, one per Next call: Next skips layout, then picks a reader by
 * the first character, and each reader advances at_ and finishes through Take. The lexer's only
 * state is its position and line count. Texts and comments also track, through Pass and
 * PassInText, the longest one-line stretch OpenCASCADE's reader would match, and texts note where
 * that reader would end them. Nothing fails: input that is no token, or that the file does not
 * finish, comes back as kBad or kUnclosed.
 */
#include "sim/step/child/StepLexer.h"

namespace simstep {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// '_' counts as a capital, so .NOT_FOUND. stays an enumeration in capitals.
bool IsUpper(char c) { return (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsLetter(char c) { return IsUpper(c) || (c >= 'a' && c <= 'z'); }
bool IsKeywordChar(char c) { return IsLetter(c) || IsDigit(c) || c == '-'; }
bool IsEnumerationChar(char c) { return IsLetter(c) || IsDigit(c); }
// Capitals only, so "0f3" is read as kBad.
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F'); }
// The layout the reader skips; it takes no other control character (zero
// bytes it skips too, but as a token of their own: kZeros).
bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
}  // namespace

bool IsStepBlankAfterText(char c) { return c == ' ' || c == '"' || c == '\n' || c == '\r'; }

bool IsStepKeyword(const StepLexeme& lexeme, std::string_view keyword) {
  if (lexeme.kind != StepToken::kKeyword || lexeme.text.size() != keyword.size()) return false;
  for (std::size_t i = 0; i < keyword.size(); ++i) {
    const char c = lexeme.text[i];
    // Only the lexeme's lowercase ASCII letters are folded, so "iso-10303-21" matches
    // "ISO-10303-21".
    if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != keyword[i]) return false;
  }
  return true;
}

void StepLexer::ReadWhile(bool (*accepts)(char)) {
  while (at_ < text_.size() && accepts(text_[at_])) ++at_;
}

void StepLexer::SkipSpace() {
  // Only a line feed starts a line; a lone carriage return does not.
  for (; at_ < text_.size() && IsSpace(text_[at_]); ++at_)
    if (text_[at_] == '\n') ++line_;
}

StepLexeme StepLexer::Take(StepToken kind, std::size_t begin, std::size_t line) {
  StepLexeme lexeme;
  lexeme.kind = kind;
  lexeme.text = text_.substr(begin, at_ - begin);
  lexeme.offset = begin;
  lexeme.line = line;
  // For a one-line token the run is its length. ReadText, ReadComment and ReadEntityName correct
  // it afterwards.
  lexeme.longestRun = at_ - begin;
  lexeme.longestRunLine = line;
  return lexeme;
}

// A line feed inside a text or comment ends its run on that line (the
// reader matches a text or comment a line at a time; a carriage return is
// a character like any other to it).
void StepLexer::Pass(StepLexeme& lexeme, std::size_t& run) {
  // The line feed is not counted in the run: a comment with lines of 3 and 5 characters has
  // longestRun 5.
  const char c = text_[at_++];
  if (c == '\n') {
    ++line_;
    run = 0;
    return;
  }
  if (++run > lexeme.longestRun) {
    lexeme.longestRun = run;
    lexeme.longestRunLine = line_;
  }
}

std::size_t StepLexer::ReaderTextEnd(std::size_t quote, std::size_t* run) const {
  std::size_t at = quote + 1;
  bool sameLine = true;
  for (; at < text_.size() && IsStepBlankAfterText(text_[at]); ++at) {
    // The scan goes on over line breaks, but only blanks before the first line feed lengthen the
    // run.
    sameLine = sameLine && text_[at] != '\n';
    if (run && sameLine) ++*run;
  }
  // 0 cannot be a real end, since a found end is at least quote + 2.
  if (at >= text_.size() || (text_[at] != ',' && text_[at] != ')')) return 0;
  return at + 1;
}

void StepLexer::Widen(StepLexeme& lexeme, std::size_t run, std::size_t line) {
  if (run <= lexeme.widened.longestRun) return;
  lexeme.widened.longestRun = run;
  lexeme.widened.longestRunLine = line;
}

void StepLexer::PassInText(StepLexeme& lexeme, std::size_t& run, std::size_t& highOnLine) {
  const auto byte = static_cast<unsigned char>(text_[at_]);
  const std::size_t high = byte >= 0x80 ? 1 : 0;
  lexeme.widened.highBytes += high;
  // Each high byte becomes two bytes once widened, so a line of 10 characters, 3 of them high,
  // widens to a run of 13.
  highOnLine = byte == '\n' ? 0 : highOnLine + high;
  Pass(lexeme, run);
  Widen(lexeme, run + highOnLine, line_);
}

// A text runs to the first quote that is not doubled. Where the reader
// would end it is noted beside: past a doubled quote, or not at its end.
StepLexeme StepLexer::ReadText(std::size_t begin) {
  // Stays kUnclosed until an undoubled quote closes the text.
  StepLexeme lexeme = Take(StepToken::kUnclosed, begin, line_);
  std::size_t run = 0;
  std::size_t highOnLine = 0;
  // Passes the opening quote.
  PassInText(lexeme, run, highOnLine);
  while (at_ < text_.size()) {
    if (text_[at_] != '\'') {
      PassInText(lexeme, run, highOnLine);
      continue;
    }
    if (at_ + 1 < text_.size() && text_[at_ + 1] == '\'') {
      // Only the first doubled quote the reader would stop at is kept; earlyLine 0 means none, as
      // lines start at 1. In 'a'',b' the pair is followed by ',', so it is recorded.
      if (lexeme.textEnd.earlyLine == 0 && ReaderTextEnd(at_ + 1, nullptr) != 0) {
        lexeme.textEnd.earlyOffset = at_;
        lexeme.textEnd.earlyLine = line_;
      }
      Pass(lexeme, run);
      Pass(lexeme, run);
      Widen(lexeme, run + highOnLine, line_);
      continue;
    }
    Pass(lexeme, run);
    lexeme.kind = StepToken::kText;
    // at_ - 1 is the closing quote; the blanks after it on the same line are added to the run.
    const std::size_t readerEnd = ReaderTextEnd(at_ - 1, &run);
    lexeme.textEnd.closes = readerEnd != 0;
    // When the reader closes the text, span reaches past its ',' or ')'; otherwise it ends at the
    // quote.
    lexeme.textEnd.span = readerEnd != 0 ? readerEnd - begin : at_ - begin;
    if (run > lexeme.longestRun) {
      lexeme.longestRun = run;
      lexeme.longestRunLine = line_;
    }
    Widen(lexeme, run + highOnLine, line_);
    break;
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

// The reader looks past spaces and tabs after an entity name for '='.
StepLexeme StepLexer::ReadEntityName(std::size_t begin) {
  const std::size_t line = line_;
  ++at_;
  ReadWhile(IsDigit);
  // A '#' with no digits is kBad.
  if (at_ - begin == 1) return Take(StepToken::kBad, begin, line);
  StepLexeme lexeme = Take(StepToken::kEntityName, begin, line);
  std::size_t past = at_;
  while (past < text_.size() && (text_[past] == ' ' || text_[past] == '\t')) ++past;
  lexeme.defines = past < text_.size() && text_[past] == '=';
  // The run includes the spaces and tabs looked past.
  lexeme.longestRun = past - begin;
  return lexeme;
}

// .NAME. in capitals, digits and '_', as the reader takes it.
StepLexeme StepLexer::ReadEnumeration(std::size_t begin) {
  const std::size_t line = line_;
  ++at_;
  bool capitals = true;
  for (; at_ < text_.size() && IsEnumerationChar(text_[at_]); ++at_)
    capitals = capitals && (IsUpper(text_[at_]) || IsDigit(text_[at_]));
  // Lowercase letters are read through but make the token kBad, as does a missing closing point.
  if (at_ >= text_.size() || text_[at_] != '.') return Take(StepToken::kBad, begin, line);
  ++at_;
  return Take(capitals ? StepToken::kEnumeration : StepToken::kBad, begin, line);
}

// "0F3": hexadecimal digits in capitals, at least one.
StepLexeme StepLexer::ReadBinary(std::size_t begin) {
  const std::size_t line = line_;
  ++at_;
  ReadWhile([](char b) { return b != '"' && b != '\n'; });
  // kUnclosed only when the file ends; a line feed first makes it kBad.
  if (at_ >= text_.size()) return Take(StepToken::kUnclosed, begin, line);
  if (text_[at_] != '"') return Take(StepToken::kBad, begin, line);
  ++at_;
  // At least one digit between the quotes: "" is kBad.
  bool hex = at_ - begin > 2;
  for (std::size_t i = begin + 1; i + 1 < at_; ++i) hex = hex && IsHexDigit(text_[i]);
  return Take(hex ? StepToken::kBinary : StepToken::kBad, begin, line);
}

// [sign] digits [. digits [E [sign] digits]]: the exponent, in capitals,
// only after a point, as both the format and the reader have it.
StepLexeme StepLexer::ReadNumber(std::size_t begin) {
  const std::size_t line = line_;
  if (text_[at_] == '+' || text_[at_] == '-') ++at_;
  const std::size_t digits = at_;
  ReadWhile(IsDigit);
  // No point: an integer such as "12".
  if (at_ >= text_.size() || text_[at_] != '.') return Take(StepToken::kNumber, begin, line);
  ++at_;
  ReadWhile(IsDigit);
  // "." or "+." alone is kBad; "5." and ".5" are numbers.
  if (at_ - digits == 1) return Take(StepToken::kBad, begin, line);  // a point alone
  if (at_ < text_.size() && text_[at_] == 'E') {
    const std::size_t exponent = at_;
    ++at_;
    if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
    const std::size_t exponentDigits = at_;
    ReadWhile(IsDigit);
    // "1.5E" gives the number "1.5", and the E starts the next token.
    if (at_ == exponentDigits) at_ = exponent;  // no exponent: the number ends before the E
  }
  return Take(StepToken::kNumber, begin, line);
}

StepLexeme StepLexer::Next() {
  SkipSpace();
  const std::size_t begin = at_;
  const std::size_t line = line_;
  if (at_ >= text_.size()) return Take(StepToken::kEnd, begin, line);
  const char c = text_[at_];
  const char next = at_ + 1 < text_.size() ? text_[at_ + 1] : ' ';
  switch (c) {
    case '(': ++at_; return Take(StepToken::kOpen, begin, line);
    case ')': ++at_; return Take(StepToken::kClose, begin, line);
    case ',': ++at_; return Take(StepToken::kComma, begin, line);
    case ';': ++at_; return Take(StepToken::kSemicolon, begin, line);
    case '=': ++at_; return Take(StepToken::kEquals, begin, line);
    case '$': ++at_; return Take(StepToken::kDollar, begin, line);
    case '*': ++at_; return Take(StepToken::kStar, begin, line);
    case '\0':
      ReadWhile([](char b) { return b == '\0'; });
      return Take(StepToken::kZeros, begin, line);
    case '\'': return ReadText(begin);
    case '"': return ReadBinary(begin);
    case '#': return ReadEntityName(begin);
    case '/':
      // A '/' not before '*' falls through and becomes kBad.
      if (next == '*') return ReadComment(begin);
      break;
    default:
      break;
  }
  if (c == '.' && IsLetter(next)) return ReadEnumeration(begin);
  if (IsDigit(c) || c == '.' || ((c == '+' || c == '-') && (IsDigit(next) || next == '.'))) return ReadNumber(begin);
  // '!' starts a user-defined keyword only when a keyword character follows.
  if (IsLetter(c) || (c == '!' && IsKeywordChar(next))) {
    ++at_;
    ReadWhile(IsKeywordChar);
    return Take(StepToken::kKeyword, begin, line);
  }
  // Any other byte is consumed as kBad, so each call advances and a loop over Next ends.
  ++at_;
  return Take(StepToken::kBad, begin, line);
}

}  // namespace simstep
