#include "sim/step/child/StepRecordScan.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/Utf8Sequence.h"
#include "sim/step/child/StepListRules.h"

namespace simstep {

std::optional<std::uint32_t> StepEntityNumber(std::string_view name) {
  if (name.size() < 2 || name[0] != '#') return std::nullopt;
  std::uint64_t id = 0;
  for (const char digit : name.substr(1)) {
    if (digit < '0' || digit > '9') return std::nullopt;
    id = id * 10 + static_cast<std::uint64_t>(digit - '0');
    if (id > kStepLargestEntityNumber) return std::nullopt;
  }
  return static_cast<std::uint32_t>(id);
}

std::string_view StepRecords::TypeOf(std::size_t entity) const {
  return text.substr(entities[entity].typeOffset, entities[entity].typeLength);
}

std::string_view StepRecords::TextOf(const StepPick& pick) const {
  return text.substr(pick.textOffset, pick.textLength);
}

std::span<const std::uint32_t> StepRecords::ReferencesOf(std::size_t entity) const {
  return std::span<const std::uint32_t>(references)
      .subspan(referenceStarts[entity], referenceStarts[entity + 1] - referenceStarts[entity]);
}

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kStart = "ISO-10303-21";
constexpr std::string_view kEnd = "END-ISO-10303-21";
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr std::size_t kShownLength = 24;
// Sections of edition 3 of the exchange format, with the article a message gives them.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kLaterSections = {
    {{"ANCHOR", "an"}, {"REFERENCE", "a"}, {"SIGNATURE", "a"}}};

// Bytes of the file as a message quotes them: short, and as they are; the
// program that shows the message makes them printable, once.
std::string Cut(std::string_view bytes) {
  return std::string(bytes.substr(0, kShownLength)) + (bytes.size() > kShownLength ? "..." : "");
}

std::string Shown(const StepLexeme& lexeme) {
  if (lexeme.kind == StepToken::kEnd) return "the end of the file";
  if (lexeme.kind == StepToken::kText) return "a text";
  return "'" + Cut(lexeme.text) + "'";
}

std::string Line(std::size_t line) { return "line " + std::to_string(line); }

// Where each list open in an entity's parameters stands while it is read:
// its values so far, the line it opened on, and whether it is a list (not
// a typed value's parentheses); and, for the rules of a parameter's rows,
// the rows of the parameter's own list (depth 2: a row is depth 3).
struct OpenLists {
  std::array<std::size_t, kStepListNestingLimit + 1> values{};
  std::array<std::size_t, kStepListNestingLimit + 1> line{};
  std::array<bool, kStepListNestingLimit + 1> isList{};
  std::size_t rows = 0;
  std::size_t firstRow = 0;

  void Count(std::size_t depth) { ++values[depth]; }
  void Open(std::size_t depth, bool list, std::size_t at) {
    values[depth] = 0;
    isList[depth] = list;
    line[depth] = at;
    if (depth == 2) rows = 0;
  }
};

class Scanner {
 public:
  Scanner(std::string_view text, std::span<const StepPickRule> pickRules, std::size_t longList)
      : text_(text), pickRules_(pickRules), longList_(longList) {
    out_.text = text;
  }

  StepRecords Run() {
    if (text_.starts_with(kByteOrderMark)) {
      out_.readerStart = kByteOrderMark.size();
      out_.warnings.push_back(
          "the STEP file begins with a byte-order mark, which STEP files do not carry; it was read without it");
    }
    lexer_ = StepLexer(text_, out_.readerStart);
    if (Advance()) Envelope();
    std::vector<StepLongList>& kept = out_.longLists;
    const auto counted = std::count_if(kept.begin(), kept.end(), [&](const StepLongList& list) {
      return list.length >= longList_;
    });
    out_.moreLongLists = longListCount_ - static_cast<std::size_t>(counted);
    // In file order, the header's first.
    const auto place = [](const StepLongList& list) {
      return std::pair(list.entity == kStepHeaderRecord ? 0 : std::uint64_t{list.entity} + 1, list.line);
    };
    std::sort(kept.begin(), kept.end(), [&](const StepLongList& a, const StepLongList& b) { return place(a) < place(b); });
    return std::move(out_);
  }

 private:
  bool Envelope() {
    if (!IsStepKeyword(cur_, kStart)) return Unexpected("ISO-10303-21;");
    if (!KeywordAndSemicolon(kStart) || !KeywordAndSemicolon("HEADER")) return false;
    while (!IsStepKeyword(cur_, "ENDSEC")) {
      if (cur_.kind != StepToken::kKeyword) return Unexpected("a header entity or ENDSEC");
      if (!Record(kNone, 0, 0) || !Semicolon()) return false;
    }
    if (!KeywordAndSemicolon("ENDSEC") || !DataSection()) return false;
    if (IsStepKeyword(cur_, "DATA")) {
      return Fail(Line(cur_.line) + ": a second DATA section, which the reader does not take (it reads one)");
    }
    if (!IsStepKeyword(cur_, kEnd)) return Unexpected("END-ISO-10303-21;");
    if (!KeywordAndSemicolon(kEnd)) return false;
    if (cur_.kind == StepToken::kUnclosed) return CutShort();
    if (IsLaterSection()) return LaterSection();
    if (cur_.kind != StepToken::kEnd) {
      return Fail(Line(cur_.line) + ": text after END-ISO-10303-21; (" + Shown(cur_) + "), where only comments may follow");
    }
    return true;
  }

  // HEADER; DATA; ENDSEC; and the words that begin and end the file are
  // the reader's only with the ';' directly after them.
  bool KeywordAndSemicolon(std::string_view keyword) {
    if (!IsStepKeyword(cur_, keyword)) return Unexpected(std::string(keyword));
    const StepLexeme word = cur_;
    return Advance() && SemicolonDirectlyAfter(word);
  }

  bool SemicolonDirectlyAfter(const StepLexeme& word) {
    if (cur_.kind == StepToken::kSemicolon && cur_.offset == word.offset + word.text.size()) return Advance();
    if (cur_.kind == StepToken::kEnd || cur_.kind == StepToken::kUnclosed) return CutShort();
    return Fail(Line(word.line) + ": " + std::string(word.text) + " must be followed directly by ';', as in " +
                std::string(word.text) + ";");
  }

  bool DataSection() {
    if (!IsStepKeyword(cur_, "DATA")) return Unexpected("DATA");
    const StepLexeme data = cur_;
    if (!Advance()) return false;
    if (cur_.kind == StepToken::kOpen) {
      return Fail(Line(data.line) +
                  ": a DATA section with parameters, which the reader does not take (it reads DATA; alone)");
    }
    if (!SemicolonDirectlyAfter(data)) return false;
    while (cur_.kind == StepToken::kEntityName)
      if (!Instance()) return false;
    return KeywordAndSemicolon("ENDSEC");
  }

  bool Instance() {
    if (!cur_.defines) {
      return Fail(Line(cur_.line) + ": " + Shown(cur_) +
                  " is not followed by '=' on its line (with only spaces or tabs between), so the reader would "
                  "not take it as the number of the entity that follows");
    }
    const std::optional<std::uint32_t> id = StepEntityNumber(cur_.text);
    if (!id) return TooLargeNumber();
    if (out_.entities.size() >= kStepLargestCount) return TooMany("entities");
    entity_ = out_.entities.size();
    entityLine_ = cur_.line;
    StepEntity& entity = out_.entities.emplace_back();
    entity.id = *id;
    entity.line = static_cast<std::uint32_t>(cur_.line);
    if (!Advance()) return false;
    if (cur_.kind != StepToken::kEquals) return Unexpected("'='");
    if (!Advance()) return false;
    if (cur_.kind == StepToken::kKeyword) {
      SetType();
      if (!Record(entity_, PickMask(cur_.text), 0)) return false;
    } else if (cur_.kind == StepToken::kOpen) {
      if (!Advance()) return false;
      while (cur_.kind == StepToken::kKeyword) {
        if (out_.entities.back().typeLength == 0) SetType();
        if (!Record(entity_, 0, 1)) return false;
      }
      if (cur_.kind != StepToken::kClose) return Unexpected("a record or ')'");
      if (!Advance()) return false;
    } else {
      return Unexpected("an entity type or '('");
    }
    if (cur_.kind != StepToken::kSemicolon) return Unexpected("';'");
    out_.referenceStarts.push_back(static_cast<std::uint32_t>(out_.references.size()));
    entity_ = kNone;
    return Advance();
  }

  void SetType() {
    out_.entities.back().typeOffset = cur_.offset;
    out_.entities.back().typeLength = cur_.text.size();
  }

  // The parameters asked for of an entity of this type, one bit each.
  std::uint32_t PickMask(std::string_view type) const {
    std::uint32_t mask = 0;
    for (const StepPickRule& rule : pickRules_)
      if (rule.parameter < 32 && rule.type == type) mask |= 1u << rule.parameter;
    return mask;
  }

  // TYPE(...) with the current token its keyword; ends past its ')'.
  bool Record(std::size_t entity, std::uint32_t pickMask, std::size_t outerDepth) {
    if (!TypeName()) return false;
    const std::string_view type = cur_.text;
    if (!Advance()) return false;
    if (cur_.kind != StepToken::kOpen) return Unexpected("'('");
    return Parameters(entity, type, pickMask, outerDepth) && Advance();
  }

  // The reader's names hold letters, digits and '_'; of a name with '-' it
  // would make other tokens.
  bool TypeName() {
    if (cur_.text.find('-') == std::string_view::npos) return true;
    return Fail(Line(cur_.line) + Where() + ": " + Shown(cur_) +
                " is no type name the reader takes (it reads only letters, digits and '_' in one)");
  }

  // From the '(' that opens a parameter list to its ')', which it leaves
  // as the current token. Nested lists and typed values are counted, not
  // recursed into.
  bool Parameters(std::size_t entity, std::string_view type, std::uint32_t pickMask, std::size_t outerDepth) {
    enum class Want { kValueOrClose, kValue, kSeparator } want = Want::kValueOrClose;
    std::size_t depth = 1;
    std::uint32_t parameter = 0;
    // Depths are checked before a list opens, so every one has its place.
    OpenLists& lists = lists_;
    if (outerDepth + depth > kStepListNestingLimit) return TooDeep();
    lists.Open(depth, false, cur_.line);
    while (Advance()) {
      switch (cur_.kind) {
        case StepToken::kOpen:
          if (want == Want::kSeparator) return Unexpected("',' or ')'");
          lists.Count(depth);
          if (outerDepth + ++depth > kStepListNestingLimit) return TooDeep();
          lists.Open(depth, true, cur_.line);
          want = Want::kValueOrClose;
          break;
        case StepToken::kClose:
          if (want == Want::kValue) return Unexpected("a value");
          if (entity != kNone && !ListClosed(lists, depth, type, outerDepth > 0, parameter)) return false;
          CountList(entity, type, lists, depth);
          if (--depth == 0) return true;
          want = Want::kSeparator;
          break;
        case StepToken::kComma:
          if (want != Want::kSeparator) return Unexpected("a value");
          if (depth == 1) ++parameter;
          want = Want::kValue;
          break;
        case StepToken::kKeyword:  // a typed value: TYPE(value)
          if (want == Want::kSeparator) return Unexpected("',' or ')'");
          if (!TypeName()) return false;
          lists.Count(depth);
          if (!Advance()) return false;
          if (cur_.kind != StepToken::kOpen) return Unexpected("'(' after a type name");
          if (outerDepth + ++depth > kStepListNestingLimit) return TooDeep();
          lists.Open(depth, false, cur_.line);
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
          lists.Count(depth);
          if (!Value(entity, type, depth == 1 && parameter < 32 && ((pickMask >> parameter) & 1u), parameter))
            return false;
          want = Want::kSeparator;
          break;
        default:
          return Unexpected(want == Want::kSeparator ? "',' or ')'" : "a value");
      }
    }
    return false;
  }

  // Every list the parser builds (a record's parameters, a list, a typed
  // value's parentheses) costs it the square of its length; the longest
  // are kept, and those as long as longList_ counted.
  void CountList(std::size_t entity, std::string_view type, const OpenLists& lists, std::size_t depth) {
    const std::size_t length = lists.values[depth];
    const std::uint64_t square = static_cast<std::uint64_t>(length) * length;
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
    out_.listWork = square > kMost - out_.listWork ? kMost : out_.listWork + square;
    if (length >= longList_) ++longListCount_;
    std::vector<StepLongList>& kept = out_.longLists;
    if (kept.size() == kStepLongListsKept && length <= shortestKept_) return;
    const StepLongList list{entity == kNone ? kStepHeaderRecord : static_cast<std::uint32_t>(entity), type,
                            static_cast<std::uint32_t>(lists.line[depth]), length};
    if (kept.size() < kStepLongListsKept) {
      kept.push_back(list);
    } else {
      *std::min_element(kept.begin(), kept.end(), Shorter) = list;
    }
    shortestKept_ = std::min_element(kept.begin(), kept.end(), Shorter)->length;
  }

  static bool Shorter(const StepLongList& a, const StepLongList& b) { return a.length < b.length; }

  // A list of an entity's parameter closes at `depth`: one the reader
  // needs filled may not be empty, nor a row of one it reads as rows.
  bool ListClosed(OpenLists& lists, std::size_t depth, std::string_view type, bool inComplex, std::uint32_t parameter) {
    if (depth == 2 && lists.isList[2] && lists.values[2] == 0) {
      if (const StepListRule* rule = FindStepListRule(type, inComplex, parameter)) {
        return Fail(Line(lists.line[2]) + Where() + ": " + ListOf(*rule, inComplex) +
                    " is empty; the reader can't take it");
      }
    }
    if (depth != 3 || !lists.isList[3] || !lists.isList[2]) return true;
    const std::size_t row = ++lists.rows;
    const std::size_t length = lists.values[3];
    if (row == 1) lists.firstRow = length;
    if (length != 0 && length == lists.firstRow) return true;
    const StepListRule* rule = FindStepListRule(type, inComplex, parameter);
    if (!rule || rule->shape != StepListShape::kRows) return true;
    const std::string where = Line(lists.line[3]) + Where() + ": row " + std::to_string(row) + " of " + ListOf(*rule, inComplex);
    if (length == 0) return Fail(where + " is empty; the reader can't take it");
    return Fail(where + " holds " + std::to_string(length) + ", row 1 holds " + std::to_string(lists.firstRow) +
                "; the reader can't take rows of different lengths");
  }

  // "its list of edges", or of a complex instance "the list of knots of its B_SPLINE_CURVE_WITH_KNOTS".
  static std::string ListOf(const StepListRule& rule, bool inComplex) {
    if (!inComplex) return "its list of " + std::string(rule.holds);
    return "the list of " + std::string(rule.holds) + " of its " + std::string(rule.type);
  }

  bool Value(std::size_t entity, std::string_view type, bool pick, std::uint32_t parameter) {
    if (cur_.kind == StepToken::kEntityName) {
      const std::optional<std::uint32_t> id = StepEntityNumber(cur_.text);
      if (!id) return TooLargeNumber();
      if (entity != kNone) {
        if (out_.references.size() >= kStepLargestCount) return TooMany("references");
        out_.references.push_back(*id);
      }
    }
    if (cur_.kind == StepToken::kText && !TextAsTheReaderReadsIt()) return false;
    if (curIsLatin1_) KeepLatin1Text(entity, type);
    if (!pick || entity == kNone) return true;
    StepPick value;
    value.entity = static_cast<std::uint32_t>(entity);
    value.parameter = parameter;
    if (cur_.kind == StepToken::kEntityName) {
      value.reference = static_cast<std::uint32_t>(out_.references.size() - 1);
    } else if (cur_.kind == StepToken::kText) {
      value.textOffset = cur_.offset;
      value.textLength = static_cast<std::uint32_t>(cur_.text.size());
    } else {
      return true;
    }
    out_.picks.push_back(value);
    return true;
  }

  // A text that is not UTF-8 is read as ISO 8859-1: one warning for each
  // record (an entity, or a record of the header) that holds such texts.
  void KeepLatin1Text(std::size_t entity, std::string_view type) {
    StepTextSpan& span = out_.latin1Texts.emplace_back();
    span.offset = cur_.offset;
    span.length = cur_.text.size();
    const std::size_t record = entity != kNone ? out_.entities[entity].typeOffset : type.data() - text_.data();
    if (record == latin1Record_) return;
    latin1Record_ = record;
    const std::string holder = entity != kNone ? EntityName() : "the header's " + std::string(type);
    out_.warnings.push_back(holder + " holds a text in bytes that are not UTF-8 (" + Cut(cur_.text) +
                            "); it was read as ISO 8859-1");
  }

  // The reader ends the text at the quote the format ends it at, and
  // holds it whole.
  bool TextAsTheReaderReadsIt() {
    const StepTextEnd& end = cur_.textEnd;
    if (end.earlyLine != 0) {
      return Fail(Line(end.earlyLine) + Where() + ": in the text " + Cut(cur_.text) +
                  ", a doubled quote is followed by " + WhatIsAt(PastBlanks(end.earlyOffset + 2)) +
                  ", where the reader would end the text and read what follows as values (it ends a text at any "
                  "quote that ',' or ')' follows)");
    }
    if (!end.closes) {
      const std::size_t after = PastBlanks(cur_.offset + cur_.text.size());
      if (after >= text_.size()) return CutShort();
      return Fail(Line(lexer_.Line()) + Where() + ": the text " + Cut(cur_.text) + " is followed by " +
                  WhatIsAt(after) +
                  ", where the reader would not end it but read on into what follows (it ends a text only at a "
                  "quote that ',' or ')' follows, with nothing but spaces and line breaks between)");
    }
    if (end.span > kStepTextSpanLimit) {
      return Fail(Line(cur_.line) + Where() + " begins a text of " + std::to_string(end.span) +
                  " bytes from its opening quote to the ',' or ')' after it, longer than the reader takes (" +
                  std::to_string(kStepTextSpanLimit) + ")");
    }
    return true;
  }

  // The first place at or after `at` that the reader does not look past
  // at the end of a text.
  std::size_t PastBlanks(std::size_t at) const {
    while (at < text_.size() && IsStepBlankAfterText(text_[at])) ++at;
    return at;
  }

  std::string WhatIsAt(std::size_t at) const {
    if (text_[at] == '\t') return "a tab";
    if (text_[at] == '\0') return "a zero byte";
    if (text_.substr(at, 2) == "/*") return "a comment";
    return "'" + Cut(text_.substr(at, 1)) + "'";
  }

  // The next token past comments and runs of zero bytes; one longer on one
  // line than the reader takes stops the scan.
  bool Advance() {
    do {
      cur_ = lexer_.Next();
      curIsLatin1_ = IsLatin1Text(cur_);
      if (curIsLatin1_) WidenToUtf8(cur_);
      if (cur_.line > kStepLargestCount) {
        return Fail("the STEP file has more lines than the reader counts (" + std::to_string(kStepLargestCount) + ")");
      }
      if (cur_.longestRun <= kStepTokenRunLimit) continue;
      const std::string limit = ", longer than the reader takes (" + std::to_string(kStepTokenRunLimit) + ")";
      if (cur_.kind == StepToken::kZeros) {
        return Fail(Line(cur_.line) + Where() + " holds a run of " + std::to_string(cur_.longestRun) + " zero bytes" +
                    limit);
      }
      const char* what = cur_.kind == StepToken::kText      ? "a text"
                         : cur_.kind == StepToken::kComment  ? "a comment"
                         : cur_.kind == StepToken::kEntityName ? "an entity name with the blanks after it"
                                                               : "a word";
      return Fail(Line(cur_.longestRunLine) + Where() + " holds " + what + " of " + std::to_string(cur_.longestRun) +
                  " characters on one line" + limit);
    } while (cur_.kind == StepToken::kComment || cur_.kind == StepToken::kZeros);
    return true;
  }

  // A text the reader could hold at all, with bytes that are not UTF-8.
  static bool IsLatin1Text(const StepLexeme& lexeme) {
    return lexeme.kind == StepToken::kText && lexeme.widened.highBytes > 0 &&
           lexeme.textEnd.span <= kStepTextSpanLimit && !platform::IsUtf8(lexeme.text);
  }

  // The reader is handed such a text longer (each byte from 0x80 two), and
  // its limits hold for what it is handed.
  static void WidenToUtf8(StepLexeme& lexeme) {
    lexeme.longestRun = lexeme.widened.longestRun;
    lexeme.longestRunLine = lexeme.widened.longestRunLine;
    lexeme.textEnd.span += lexeme.widened.highBytes;
  }

  bool Semicolon() {
    if (cur_.kind != StepToken::kSemicolon) return Unexpected("';'");
    return Advance();
  }

  // "#12 MAPPED_ITEM", the entity being read.
  std::string EntityName() const {
    const std::string_view type = out_.TypeOf(entity_);
    return "#" + std::to_string(out_.entities[entity_].id) + (type.empty() ? "" : " " + std::string(type));
  }

  std::string Where() const { return entity_ == kNone ? std::string() : " (" + EntityName() + ")"; }

  bool TooDeep() {
    return Fail(Line(cur_.line) + Where() + ": lists nested more than " + std::to_string(kStepListNestingLimit) +
                " deep, deeper than the reader takes");
  }

  bool TooLargeNumber() {
    return Fail(Line(cur_.line) + Where() + ": " + Shown(cur_) +
                " is a larger entity number than the reader takes (up to #" +
                std::to_string(kStepLargestEntityNumber) + ")");
  }

  bool TooMany(const char* what) {
    return Fail("the STEP file holds more " + std::string(what) + " than the reader counts (" +
                std::to_string(kStepLargestCount) + ")");
  }

  bool CutShort() {
    std::string where = "it ends before END-ISO-10303-21;";
    if (cur_.kind == StepToken::kUnclosed) {
      const char* what = cur_.text.starts_with("'") ? "a text" : cur_.text.starts_with("\"") ? "a binary" : "a comment";
      where = std::string("it ends inside ") + what + " begun at line " + std::to_string(cur_.line);
    } else if (entity_ != kNone) {
      where = "it ends inside " + EntityName() + " at line " + std::to_string(entityLine_);
    }
    return Fail("the STEP file is cut short (" + where + ")");
  }

  bool Unexpected(const std::string& expected) {
    if (cur_.kind == StepToken::kEnd || cur_.kind == StepToken::kUnclosed) return CutShort();
    if (entity_ == kNone && IsLaterSection()) return LaterSection();
    return Fail(Line(cur_.line) + Where() + ": " + expected + " expected, not " + Shown(cur_));
  }

  bool IsLaterSection() const {
    return std::any_of(kLaterSections.begin(), kLaterSections.end(),
                       [&](const auto& section) { return IsStepKeyword(cur_, section.first); });
  }

  bool LaterSection() {
    const auto section = std::find_if(kLaterSections.begin(), kLaterSections.end(),
                                      [&](const auto& s) { return IsStepKeyword(cur_, s.first); });
    return Fail(Line(cur_.line) + ": " + std::string(section->second) + " " + std::string(section->first) +
                " section, which the reader does not take: it belongs to edition 3 of the exchange format, and the "
                "reader reads a HEADER and one DATA section only");
  }

  bool Fail(std::string problem) {
    if (out_.problem.empty()) out_.problem = std::move(problem);
    return false;
  }

  std::string_view text_;
  std::span<const StepPickRule> pickRules_;
  std::size_t longList_;
  std::size_t longListCount_ = 0;
  std::size_t shortestKept_ = 0;
  // The lists open in the parameters being read (one record at a time).
  OpenLists lists_;
  StepLexer lexer_{{}};
  StepLexeme cur_;
  bool curIsLatin1_ = false;
  // The record whose text that is not UTF-8 was said last (its type's offset).
  std::size_t latin1Record_ = kNone;
  std::size_t entity_ = kNone;
  std::size_t entityLine_ = 0;
  StepRecords out_;
};

}  // namespace

StepRecords ScanStepRecords(std::string_view text, std::span<const StepPickRule> picks, std::size_t longList) {
  return Scanner(text, picks, longList).Run();
}

}  // namespace simstep
