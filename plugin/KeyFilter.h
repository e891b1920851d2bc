// Include/exclude name filter built from a key list separated by ";": a key
// with a leading "-" excludes names, any other includes them. Matching is by
// the start, the end or either end of a name, ignoring the case of A to Z.
#pragma once

#include <string_view>
#include <vector>

#include "platform/BstrHolder.h"
#include "platform/WinTypes.h"

class KeyFilter {
 public:
  // How a pattern is matched against a name.
  enum MatchMode : int {
    kMatchStart = 0,   // the name begins with the pattern
    kMatchEnd = 1,     // the name ends with the pattern
    kMatchEither = 2,  // the name begins or ends with the pattern
  };

  // The key separator, the same for every filter of the process.
  static constexpr char16_t kSeparator = u';';

  KeyFilter() = default;
  // Builds the lists from keyText and takes ownership of it (it is freed here,
  // also when the construction fails). Null or empty text gives empty lists.
  // Raises E_OUTOFMEMORY (platform::HResultError) when a pattern cannot be
  // copied.
  explicit KeyFilter(BSTR keyText);
  KeyFilter(KeyFilter&&) noexcept = default;
  KeyFilter& operator=(KeyFilter&&) noexcept = default;

  // Names are views (a BSTR through platform::BstrView, so null is the empty
  // name). An empty include list answers emptyAnswer; otherwise whether any include
  // pattern matches. Any mode other than the three above never matches.
  bool MatchInclude(std::u16string_view name, int mode, bool emptyAnswer) const;
  // The same over the exclude list.
  bool MatchExclude(std::u16string_view name, int mode, bool emptyAnswer) const;
  // Passes the include test and no exclusion matches it. The exclude list is
  // asked only when it has patterns, so excludeEmptyAnswer never decides.
  bool Accepts(std::u16string_view name, int mode, bool includeEmptyAnswer,
               bool excludeEmptyAnswer) const;

  bool IsEmpty() const { return include_.empty() && exclude_.empty(); }
  void Clear();

  const std::vector<BstrHolder>& IncludePatterns() const { return include_; }
  const std::vector<BstrHolder>& ExcludePatterns() const { return exclude_; }

 private:
  std::vector<BstrHolder> include_;
  std::vector<BstrHolder> exclude_;
};
