/*
 * Splits a key text at a separator into include patterns and, for pieces starting with "-",
 * exclude patterns, then matches names against them by prefix, suffix or either, ignoring the case
 * of A to Z only. Accepts wants an include match first and then no exclude match; each list
 * answers a caller-chosen value when it is empty.
 */
#include "plugin/KeyFilter.h"

#include <algorithm>


namespace {

char16_t FoldAsciiCase(char16_t c) { return (c >= u'A' && c <= u'Z') ? c - u'A' + u'a' : c; }

bool EqualIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  // The four-iterator form also requires equal lengths.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char16_t x, char16_t y) { return FoldAsciiCase(x) == FoldAsciiCase(y); });
}

bool BeginsWith(std::u16string_view name, std::u16string_view pattern) {
  return name.size() >= pattern.size() && EqualIgnoringAsciiCase(name.substr(0, pattern.size()), pattern);
}

bool EndsWith(std::u16string_view name, std::u16string_view pattern) {
  return name.size() >= pattern.size() &&
         EqualIgnoringAsciiCase(name.substr(name.size() - pattern.size()), pattern);
}

// An unknown mode matches nothing. Example: "PartA" against "part" matches at the start but not at
// the end.
bool Matches(std::u16string_view name, std::u16string_view pattern, int mode) {
  switch (mode) {
    case KeyFilter::kMatchStart:
      return BeginsWith(name, pattern);
    case KeyFilter::kMatchEnd:
      return EndsWith(name, pattern);
    case KeyFilter::kMatchEither:
      return BeginsWith(name, pattern) || EndsWith(name, pattern);
    default:
      return false;
  }
}

bool MatchList(const std::vector<BstrHolder>& patterns, std::u16string_view name, int mode,
               bool emptyAnswer) {
  if (patterns.empty()) return emptyAnswer;
  return std::any_of(patterns.begin(), patterns.end(),
                     [&](const BstrHolder& p) { return Matches(name, p.View(), mode); });
}

// Only U+0020 is trimmed; tabs and other blanks stay part of a key.
std::u16string_view TrimSpaces(std::u16string_view piece) {
  const auto first = piece.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return {};
  return piece.substr(first, piece.find_last_not_of(u' ') - first + 1);
}

}  // namespace

KeyFilter::KeyFilter(BSTR keyText) {
  const BstrHolder owned = BstrHolder::Adopt(keyText);
  std::u16string_view rest = owned.View();
  while (!rest.empty()) {
    // find gives npos for the last piece, which min turns into its length; removing end + 1,
    // capped at the size, then empties rest instead of overrunning it. Example: "ab<sep>
    // -cd<sep><sep>x" yields include ab and x, exclude cd, and skips the empty piece.
    const auto end = std::min(rest.find(kSeparator), rest.size());
    const std::u16string_view piece = TrimSpaces(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (piece.empty()) continue;
    if (piece.front() == u'-') {
      // Spaces right after the "-" stay part of the pattern; a lone "-" adds nothing.
      if (piece.size() > 1) exclude_.emplace_back(piece.substr(1));
    } else {
      include_.emplace_back(piece);
    }
  }
}

bool KeyFilter::MatchInclude(std::u16string_view name, int mode, bool emptyAnswer) const {
  return MatchList(include_, name, mode, emptyAnswer);
}

bool KeyFilter::MatchExclude(std::u16string_view name, int mode, bool emptyAnswer) const {
  return MatchList(exclude_, name, mode, emptyAnswer);
}

bool KeyFilter::Accepts(std::u16string_view name, int mode, bool includeEmptyAnswer,
                        bool excludeEmptyAnswer) const {
  if (!MatchInclude(name, mode, includeEmptyAnswer)) return false;
  // With no exclude pattern every included name passes, so excludeEmptyAnswer takes no part here.
  if (exclude_.empty()) return true;
  return !MatchExclude(name, mode, excludeEmptyAnswer);
}

void KeyFilter::Clear() {
  include_.clear();
  exclude_.clear();
}
