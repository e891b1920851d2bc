/*
 * Tests KeyFilter, which parses a semicolon-separated key text into include patterns and, for
 * entries led by a minus, exclude patterns. It matches names at the start, the end or either end,
 * folding case for A to Z only. MatchInclude and MatchExclude return a caller-given answer when
 * their list is empty, and Accepts combines the two. Patterns live in task memory, so
 * TaskMemoryScope can check that Clear and a failed construction free them.
 */
#include "plugin/KeyFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Bstr.h"
#include "platform/HResultError.h"
#include "platform/TaskMemory.h"

namespace {

using platform::AllocationFailure;
using platform::TaskMemoryScope;

// Builds a filter from a freshly allocated BSTR of the key text.
KeyFilter FilterOf(std::u16string_view keys) { return KeyFilter(platform::AllocBstr(keys)); }

std::vector<std::u16string> Patterns(const std::vector<BstrHolder>& list) {
  std::vector<std::u16string> out;
  for (const BstrHolder& p : list) out.push_back(p.ToU16String());
  return out;
}

using Texts = std::vector<std::u16string>;

TEST(KeyFilter, ParsesKeyTexts) {
  struct Case {
    std::u16string keys;
    Texts include;
    Texts exclude;
  };
  // Each ';' entry loses its surrounding spaces (tabs stay), and then one leading minus makes it
  // an exclusion. Entries left empty at either step are dropped, and duplicates are kept.
  const Case cases[] = {
      {u"abc; -def ;;  ;-", {u"abc"}, {u"def"}},
      {u" - x", {}, {u" x"}},
      {u"\tabc", {u"\tabc"}, {}},
      {u";;a;a;-b;;", {u"a", u"a"}, {u"b"}},
      {u"--x", {}, {u"-x"}},
      {u"", {}, {}},
      {u" ; ", {}, {}},
      {u";-KVAC;-KVNS;", {}, {u"KVAC", u"KVNS"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys.begin(), c.keys.end()));
    const KeyFilter filter = FilterOf(c.keys);
    EXPECT_EQ(Patterns(filter.IncludePatterns()), c.include);
    EXPECT_EQ(Patterns(filter.ExcludePatterns()), c.exclude);
    EXPECT_EQ(filter.IsEmpty(), c.include.empty() && c.exclude.empty());
  }
  // A null key text gives an empty filter.
  EXPECT_TRUE(KeyFilter(nullptr).IsEmpty());
}

TEST(KeyFilter, MatchesByStartEndOrEitherIgnoringTheCaseOfAToZ) {
  struct Case {
    std::u16string pattern;
    std::u16string name;
    int mode;
    bool matches;
  };
  // kMatchEither accepts a match at either end. Modes other than the named ones, such as 3 or -1,
  // match nothing, and a pattern longer than the name never matches. '[' and '{' differ like a
  // case pair but are not letters, so they stay distinct.
  const Case cases[] = {
      {u"len", u"Length", KeyFilter::kMatchEither, true},
      {u"len", u"Total_LEN", KeyFilter::kMatchEither, true},
      {u"len", u"Lean", KeyFilter::kMatchEither, false},
      {u"len", u"Total_LEN", KeyFilter::kMatchStart, false},
      {u"len", u"Length", KeyFilter::kMatchEnd, false},
      {u"len", u"Total_LEN", KeyFilter::kMatchEnd, true},
      {u"length", u"len", KeyFilter::kMatchEither, false},
      {u"len", u"Length", 3, false},
      {u"len", u"Length", -1, false},
      {u"\tabc", u"abcdef", KeyFilter::kMatchStart, false},
      // Only A to Z fold: other letters keep their case.
      {u"\u00e4x", u"\u00c4X", KeyFilter::kMatchStart, false},
      {u"\u00e4x", u"\u00e4X", KeyFilter::kMatchStart, true},
      {u"[", u"{", KeyFilter::kMatchStart, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()) + " mode " + std::to_string(c.mode));
    const KeyFilter filter = FilterOf(c.pattern);
    EXPECT_EQ(filter.MatchInclude(c.name, c.mode, false), c.matches);
    // The same pattern behind a minus lands in the exclude list and must match identically.
    const KeyFilter exclusion = FilterOf(u"-" + c.pattern);
    EXPECT_EQ(exclusion.MatchExclude(c.name, c.mode, false), c.matches);
  }
}

TEST(KeyFilter, EmptyListsGiveTheEmptyAnswer) {
  // With both lists empty, each match returns the answer passed in, whatever the name.
  const KeyFilter empty = FilterOf(u"");
  for (const char16_t* name : {u"", u"anything"}) {
    EXPECT_TRUE(empty.MatchInclude(name, KeyFilter::kMatchEither, true));
    EXPECT_FALSE(empty.MatchInclude(name, KeyFilter::kMatchEither, false));
    EXPECT_TRUE(empty.MatchExclude(name, KeyFilter::kMatchStart, true));
  }
  // A null name is the empty name.
  EXPECT_FALSE(FilterOf(u"a").MatchInclude(platform::BstrView(nullptr), KeyFilter::kMatchStart, true));
}

TEST(KeyFilter, AcceptsPassesIncludesAndRefusesExclusions) {
  struct Case {
    std::u16string keys;
    std::u16string name;
    bool includeEmptyAnswer;
    bool accepted;
  };
  // A name is accepted when it matches an include, or the include list is empty and
  // includeEmptyAnswer is true, and it matches no exclusion. Thus "cs_old_1" hits -CS_OLD, and
  // "other" misses CS.
  const Case cases[] = {
      {u"-tmp", u"TMP_1", true, false},
      {u"-tmp", u"A", true, true},
      {u"-tmp", u"A", false, false},
      {u"CS;-CS_OLD", u"cs_old_1", true, false},
      {u"CS;-CS_OLD", u"CS_NEW", true, true},
      {u"CS;-CS_OLD", u"other", true, false},
      {u"", u"x", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
    const KeyFilter filter = FilterOf(c.keys);
    // The exclude empty answer never decides.
    for (bool excludeEmptyAnswer : {false, true})
      EXPECT_EQ(filter.Accepts(c.name, KeyFilter::kMatchStart, c.includeEmptyAnswer, excludeEmptyAnswer),
                c.accepted);
  }
}

TEST(KeyFilter, ParameterExclusionsCatchBothEndsInAnyCase) {
  // With kMatchEither, exclusions catch names that start or end with a pattern in any case, but
  // not a pattern in the middle as in AKVNSB.
  const KeyFilter filter = FilterOf(u"DIA;-tmp;-KVAC;-KVNS;");
  for (const char16_t* name : {u"KVNS_1", u"abc_kvac", u"XKVNS", u"kvac"})
    EXPECT_TRUE(filter.MatchExclude(name, KeyFilter::kMatchEither, false));
  EXPECT_FALSE(filter.MatchExclude(u"AKVNSB", KeyFilter::kMatchEither, false));
}

TEST(KeyFilter, ClearEmptiesBothListsAndFreesThem) {
  TaskMemoryScope scope;
  {
    KeyFilter filter = FilterOf(u"a;b;-c");
    EXPECT_FALSE(filter.IsEmpty());
    // After Clear, an empty include list answers with the given true.
    filter.Clear();
    EXPECT_TRUE(filter.IsEmpty());
    EXPECT_TRUE(filter.MatchInclude(u"a", KeyFilter::kMatchStart, true));
    // No live block remains while the filter still exists, so neither the patterns nor the key
    // text given to the constructor are kept.
    EXPECT_EQ(scope.LiveBlocks(), 0u);
  }
}

TEST(KeyFilter, FailedConstructionRaisesAndFreesEverything) {
  TaskMemoryScope scope;
  BSTR keys = platform::AllocBstr(u"a;b;-c");
  {
    AllocationFailure fail(2);
    // Allocation failing partway through parsing makes the constructor throw HResultError.
    EXPECT_THROW(KeyFilter{keys}, platform::HResultError);
  }
  // Zero live blocks means the key text handed in was released along with any patterns made before
  // the failure.
  EXPECT_EQ(scope.LiveBlocks(), 0u);
}

}  // namespace
