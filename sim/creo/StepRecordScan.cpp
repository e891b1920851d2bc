/*
 * Scans STEP exchange text in one forward pass. A Scanner holds the current token, the index of
 * the entity being read and the StepRecords it fills. Run strips a byte-order mark and starts the
 * lexer, then Envelope walks the sections: DataSection calls Instance for each entity, Instance
 * calls Record, Record calls Parameters, and Parameters hands each plain value to Value. List
 * nesting is counted in a depth variable rather than recursed into. Every failure goes through
 * Fail, which keeps the first problem and returns false so each caller unwinds at once, and
 * entities read before the failure stay in the result.
 */
#include "sim/creo/StepRecordScan.h"

#include <algorithm>
#include <cstdio>

namespace sim {

std::span<const std::uint64_t> StepRecords::ReferencesOf(std::size_t entity) const {
  // An entity's run of references ends where the next entity's begins, or at the vector's end for
  // the last one. With firstReference values 0, 3, 3 and five references, entity 1 gets the empty
  // span [3,3) and entity 2 gets [3,5). The index must be below entities.size().
  const std::size_t end = entity + 1 < entities.size() ? entities[entity + 1].firstReference : references.size();
  return std::span<const std::uint64_t>(references).subspan(entities[entity].firstReference,
                                                             end - entities[entity].firstReference);
}

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kStart = "ISO-10303-21";
constexpr std::string_view kEnd = "END-ISO-10303-21";
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Only the lexeme's lowercase ASCII letters are folded, so the keyword argument must already be
// upper case: "header" matches "HEADER", but nothing matches a lowercase keyword.
bool SameKeyword(const StepLexeme& lexeme, std::string_view keyword) {
  return lexeme.kind == StepToken::kKeyword && lexeme.text.size() == keyword.size() &&
         std::equal(keyword.begin(), keyword.end(), lexeme.text.begin(), [](char a, char b) {
           return a == (b >= 'a' && b <= 'z' ? static_cast<char>(b - 'a' + 'A') : b);
         });
}

// A token as a message shows it: printable, and short.
std::string Shown(const StepLexeme& lexeme) {
  if (lexeme.kind == StepToken::kEnd) return "the end of the file";
  if (lexeme.kind == StepToken::kText) return "a text";
  std::string shown = "'";
  // A 30-character word shows as its first 24 characters plus "...", and any byte outside
  // printable ASCII shows as \xNN.
  for (const char c : lexeme.text.substr(0, 24)) {
    if (c >= ' ' && c < 0x7F) {
      shown += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
      shown += hex;
    }
  }
  return shown + (lexeme.text.size() > 24 ? "...'" : "'");
}

class Scanner {
 public:
  Scanner(std::string_view text, std::span<const std::string_view> pickTypes) : text_(text), pickTypes_(pickTypes) {}

  StepRecords Run() {
    // The byte-order mark is only a warning: the lexer starts after it, and the offsets it reports
    // still count from the start of text_.
    if (text_.starts_with(kByteOrderMark)) {
      out_.readerStart = kByteOrderMark.size();
      out_.warnings.push_back(
          "the STEP file begins with a byte-order mark, which STEP files do not carry; it was read without it");
    }
    lexer_ = StepLexer(text_, out_.readerStart);
    // When the first Advance fails, Fail has already recorded the problem.
    if (Advance()) Envelope();
    return std::move(out_);
  }

 private:
  bool Envelope() {
    if (!SameKeyword(cur_, kStart)) return Fail("not a STEP file (it does not begin with ISO-10303-21;)");
    if (!SpecialToken()) return false;
    if (!Keyword("HEADER") || !Semicolon()) return false;
    // Header records are scanned with kNone, so they add no entity and no references.
    while (!SameKeyword(cur_, "ENDSEC")) {
      if (cur_.kind != StepToken::kKeyword) return Unexpected("a header entity or ENDSEC");
      if (!Record(kNone, false) || !Semicolon()) return false;
    }
    if (!Keyword("ENDSEC") || !Semicolon() || !DataSection()) return false;
    // DataSection stops after one ENDSEC, so a second DATA is caught here to give a message that
    // names it.
    if (SameKeyword(cur_, "DATA")) {
      return Fail("line " + std::to_string(cur_.line) +
                  ": a second DATA section, which the reader does not take (it reads one)");
    }
    if (!SameKeyword(cur_, kEnd)) return Unexpected("END-ISO-10303-21;");
    if (!SpecialToken()) return false;
    // Advance skips comments, so after the end keyword only the end of file or an unclosed comment
    // can remain.
    if (cur_.kind == StepToken::kUnclosed) return CutShort();
    if (cur_.kind != StepToken::kEnd) {
      return Fail("line " + std::to_string(cur_.line) + ": text after END-ISO-10303-21; (" + Shown(cur_) +
                  "), where only comments may follow");
    }
    return true;
  }

  // ISO-10303-21; and END-ISO-10303-21; are single words to the reader.
  bool SpecialToken() {
    const StepLexeme keyword = cur_;
    if (!Advance()) return false;
    // The ';' must sit at the byte right after the keyword: a 12-character ISO-10303-21 at offset
    // 0 needs ';' at offset 12, so "ISO-10303-21 ;" fails.
    if (cur_.kind == StepToken::kSemicolon && cur_.offset == keyword.offset + keyword.text.size()) return Advance();
    if (cur_.kind == StepToken::kEnd || cur_.kind == StepToken::kUnclosed) return CutShort();
    return Fail("line " + std::to_string(keyword.line) + ": " + std::string(keyword.text) +
                " must be followed directly by ';', as in " + std::string(keyword.text) + ";");
  }

  bool DataSection() {
    if (!Keyword("DATA")) return false;
    // An optional parameter list after DATA is checked only for syntax, with no entity to attach
    // values to.
    if (cur_.kind == StepToken::kOpen && !Parameters(kNone, false, 0)) return false;
    if (!Semicolon()) return false;
    while (cur_.kind == StepToken::kEntityName)
      if (!Instance()) return false;
    if (!SameKeyword(cur_, "ENDSEC")) return Unexpected("an entity (#n = ...) or ENDSEC");
    return Advance() && Semicolon();
  }

  bool Instance() {
    std::uint64_t id = 0;
    if (!EntityNumber(cur_, id)) return false;
    // entity_ is set before anything else can fail, so Where and CutShort can name the entity in
    // their messages. It returns to kNone only once the closing ';' is seen.
    entity_ = out_.entities.size();
    // firstReference is the current size of references, so every reference pushed until the next
    // entity belongs to this one.
    out_.entities.push_back({id, {}, cur_.line, out_.references.size()});
    if (!Advance()) return false;
    if (cur_.kind != StepToken::kEquals) return Unexpected("'='");
    if (!Advance()) return false;
    if (cur_.kind == StepToken::kKeyword) {
      out_.entities.back().type = cur_.text;
      // Picks are taken only from simple instances; complex instances always pass false.
      const bool pick = std::find(pickTypes_.begin(), pickTypes_.end(), cur_.text) != pickTypes_.end();
      if (!Record(entity_, pick)) return false;
    } else if (cur_.kind == StepToken::kOpen) {
      if (!Advance()) return false;
      while (cur_.kind == StepToken::kKeyword) {
        if (out_.entities.back().type.empty()) out_.entities.back().type = cur_.text;
        // outerDepth 1 counts the outer parentheses of the complex instance toward the nesting
        // limit.
        if (!Record(entity_, false, 1)) return false;
      }
      if (cur_.kind != StepToken::kClose) return Unexpected("a record or ')'");
      if (!Advance()) return false;
    } else {
      return Unexpected("an entity type or '('");
    }
    if (cur_.kind != StepToken::kSemicolon) return Unexpected("';'");
    entity_ = kNone;
    return Advance();
  }

  // TYPE(...) with the current token its keyword; ends past its ')'.
  bool Record(std::size_t entity, bool pick, std::size_t outerDepth = 0) {
    if (!Advance()) return false;
    if (cur_.kind != StepToken::kOpen) return Unexpected("'('");
    // Parameters leaves the closing ')' current, so this Advance steps past it.
    return Parameters(entity, pick, outerDepth) && Advance();
  }

  // From the '(' that opens a parameter list to its ')', which it leaves
  // as the current token. Nested lists and typed values are counted, not
  // recursed into.
  bool Parameters(std::size_t entity, bool pick, std::size_t outerDepth) {
    // After '(' a value or ')' may come, after ',' only a value, and after a value only ',' or
    // ')'. So "(1,)" and "(1 2)" both fail.
    enum class Want { kValueOrClose, kValue, kSeparator } want = Want::kValueOrClose;
    std::size_t depth = 1;
    std::size_t parameter = 0;
    // depth starts at 1 for the opening '('. With outerDepth 1 and a limit of 64, a record inside
    // a complex instance can open 63 more levels.
    if (outerDepth + depth > kStepListNestingLimit) return TooDeep();
    while (Advance()) {
      switch (cur_.kind) {
        case StepToken::kOpen:
          if (want == Want::kSeparator) return Unexpected("',' or ')'");
          if (outerDepth + ++depth > kStepListNestingLimit) return TooDeep();
          want = Want::kValueOrClose;
          break;
        case StepToken::kClose:
          if (want == Want::kValue) return Unexpected("a value");
          if (--depth == 0) return true;
          want = Want::kSeparator;
          break;
        case StepToken::kComma:
          if (want != Want::kSeparator) return Unexpected("a value");
          // Only top-level commas advance the count. In "(#1,(#2,#3),'a')", #1 is parameter 0 and
          // 'a' is parameter 2.
          if (depth == 1) ++parameter;
          want = Want::kValue;
          break;
        // The '(' of a typed value raises depth like a list, so its value sits at depth 2 or more
        // and is never picked. Its ')' is handled by the kClose case.
        case StepToken::kKeyword:  // a typed value: TYPE(value)
          if (want == Want::kSeparator) return Unexpected("',' or ')'");
          if (!Advance()) return false;
          if (cur_.kind != StepToken::kOpen) return Unexpected("'(' after a type name");
          if (outerDepth + ++depth > kStepListNestingLimit) return TooDeep();
          want = Want::kValueOrClose;
          break;
        case StepToken::kEntityName:
        case StepToken::kText:
        case StepToken::kBinary:
        case StepToken::kEnumeration:
        case StepToken::kNumber:
        case StepToken::kDollar:
        case StepToken::kStar:
          if (want == Want::kSeparator) return Unexpected("',' or ')'");
          // Only values at depth 1 can be picked; references are collected at any depth.
          if (!Value(entity, pick && depth == 1, parameter)) return false;
          want = Want::kSeparator;
          break;
        default:
          return Unexpected(want == Want::kSeparator ? "',' or ')'" : "a value");
      }
    }
    // Reached only when Advance fails, and Advance has already recorded the problem.
    return false;
  }

  bool Value(std::size_t entity, bool pick, std::size_t parameter) {
    if (cur_.kind == StepToken::kEntityName) {
      std::uint64_t id = 0;
      if (!EntityNumber(cur_, id)) return false;
      // References in header records and in the DATA parameter list are dropped, since those pass
      // kNone.
      if (entity != kNone) out_.references.push_back(id);
    }
    if (pick && (cur_.kind == StepToken::kEntityName || cur_.kind == StepToken::kText))
      out_.picks.push_back({entity, parameter, cur_});
    return true;
  }

  bool EntityNumber(const StepLexeme& name, std::uint64_t& id) {
    id = 0;
    // The check runs after each digit, so id never exceeds 2147483647 before the next multiply and
    // cannot overflow 64 bits. #2147483648 fails on its last digit.
    for (const char digit : name.text.substr(1)) {
      id = id * 10 + static_cast<std::uint64_t>(digit - '0');
      if (id > kStepLargestEntityNumber) {
        return Fail("line " + std::to_string(name.line) + Where() + ": " + Shown(name) +
                    " is a larger entity number than the reader takes (up to #" +
                    std::to_string(kStepLargestEntityNumber) + ")");
      }
    }
    return true;
  }

  bool Keyword(std::string_view keyword) {
    if (!SameKeyword(cur_, keyword)) return Unexpected(std::string(keyword));
    return Advance();
  }

  bool Semicolon() {
    if (cur_.kind != StepToken::kSemicolon) return Unexpected("';'");
    return Advance();
  }

  // The next token past comments; one longer on one line than the reader
  // takes stops the scan.
  bool Advance() {
    do {
      cur_ = lexer_.Next();
      // The limit is checked on every token, including the comments this loop skips.
      if (cur_.longestRun > kStepTokenRunLimit) {
        const char* what = cur_.kind == StepToken::kText ? "a text" : cur_.kind == StepToken::kComment ? "a comment" : "a word";
        return Fail("line " + std::to_string(cur_.longestRunLine) + Where() + " holds " + what + " of " +
                    std::to_string(cur_.longestRun) + " characters on one line, longer than the reader takes (" +
                    std::to_string(kStepTokenRunLimit) + ")");
      }
    } while (cur_.kind == StepToken::kComment);
    return true;
  }

  std::string Where() const {
    if (entity_ == kNone) return {};
    const StepEntity& e = out_.entities[entity_];
    return " (#" + std::to_string(e.id) + (e.type.empty() ? "" : " " + std::string(e.type)) + ")";
  }

  bool TooDeep() {
    return Fail("line " + std::to_string(cur_.line) + Where() + ": lists nested more than " +
                std::to_string(kStepListNestingLimit) + " deep, deeper than the reader takes");
  }

  bool CutShort() {
    std::string where = "it ends before END-ISO-10303-21;";
    if (cur_.kind == StepToken::kUnclosed) {
      // The kind of an unclosed token is read from its opening character.
      const char* what = cur_.text.starts_with("'") ? "a text" : cur_.text.starts_with("\"") ? "a binary" : "a comment";
      where = std::string("it ends inside ") + what + " begun at line " + std::to_string(cur_.line);
    } else if (entity_ != kNone) {
      const StepEntity& e = out_.entities[entity_];
      where = "it ends inside #" + std::to_string(e.id) + (e.type.empty() ? "" : " " + std::string(e.type)) +
              " at line " + std::to_string(e.line);
    }
    return Fail("the STEP file is cut short (" + where + ")");
  }

  bool Unexpected(const std::string& expected) {
    // A missing token at the end of the file is reported as a cut-short file rather than as a
    // wrong token.
    if (cur_.kind == StepToken::kEnd || cur_.kind == StepToken::kUnclosed) return CutShort();
    return Fail("line " + std::to_string(cur_.line) + Where() + ": " + expected + " expected, not " + Shown(cur_));
  }

  bool Fail(std::string problem) {
    // The first problem wins, so nothing later in the unwinding can replace the message.
    if (out_.problem.empty()) out_.problem = std::move(problem);
    return false;
  }

  std::string_view text_;
  std::span<const std::string_view> pickTypes_;
  // Built over empty text; Run replaces it before any token is read.
  StepLexer lexer_{{}};
  StepLexeme cur_;
  std::size_t entity_ = kNone;
  StepRecords out_;
};

}  // namespace

// Builds a fresh Scanner for each call, so no state carries over between scans.
StepRecords ScanStepRecords(std::string_view text, std::span<const std::string_view> pickTypes) {
  return Scanner(text, pickTypes).Run();
}

}  // namespace sim
