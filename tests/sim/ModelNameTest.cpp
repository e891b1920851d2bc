// Names from outside the session become legal, unique model names.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "sim/creo/ModelName.h"

namespace {

TEST(ModelName, AnyWantedNameBecomesALegalOne) {
  // One character outside the Basic Multilingual Plane, which takes two UTF-16 units.
  const std::u16string surrogatePair = u"\U0001F600";
  struct Case {
    std::u16string wanted;
    std::u16string fallback;
    std::u16string expected;
  } cases[] = {
      {u"BRACKET", u"file", u"BRACKET"},
      {u"gear-2_b", u"", u"gear-2_b"},
      {u"", u"my file", u"my_file"},
      {u"", u"", u"MODEL"},
      {u"Part 1 [rev.A], copy", u"", u"Part_1__rev_A___copy"},
      {u"-LEFT", u"", u"_LEFT"},
      {u"MOUNTING_BRACKET_FOR_THE_LEFT_SIDE_PANEL_A", u"", u"MOUNTING_BRACKET_FOR_THE_LEFT_S"},
      {u"Zahnrad_\u00dcbersetzung", u"", u"Zahnrad_\u00dcbersetzung"},
      {u"no\u00a0break", u"", u"no_break"},
      // 30 units, then a pair that would be cut in half.
      {std::u16string(30, u'A') + surrogatePair, u"", std::u16string(30, u'A')},
  };
  // Every result must itself pass IsLegalModelName, whatever the case.
  for (const Case& c : cases) {
    const std::u16string legal = sim::LegalModelName(c.wanted, c.fallback);
    // The trace narrows each UTF-16 unit to a char, which is only good enough for ASCII names.
    EXPECT_EQ(legal, c.expected) << std::string(c.wanted.begin(), c.wanted.end());
    EXPECT_TRUE(sim::IsLegalModelName(legal));
  }
  for (const std::u16string& illegal :
       std::initializer_list<std::u16string>{u"", u"-A", u"A B", u"A[1]", u"A,B", std::u16string(32, u'x')})
    EXPECT_FALSE(sim::IsLegalModelName(illegal));
}

TEST(ModelName, ATakenNameGetsTheFirstFreeSuffixWithinTheLimit) {
  std::set<std::u16string> taken{u"SPACER", u"SPACER_2"};
  const auto isTaken = [&](std::u16string_view name) { return taken.count(std::u16string(name)) != 0; };
  // A free name comes back unchanged. A taken one gets the lowest free suffix from _2 up: with
  // SPACER and SPACER_2 taken, that is SPACER_3.
  EXPECT_EQ(sim::UniqueModelName(u"ROD", isTaken), u"ROD");
  EXPECT_EQ(sim::UniqueModelName(u"SPACER", isTaken), u"SPACER_3");
  const std::u16string full(31, u'B');
  taken.insert(full);
  const std::u16string unique = sim::UniqueModelName(full, isTaken);
  // 31 B's plus "_2" would be 33 units, so the name is cut to 29 before the suffix to stay at 31.
  EXPECT_EQ(unique, std::u16string(29, u'B') + u"_2");
  EXPECT_TRUE(sim::IsLegalModelName(unique));
}

}  // namespace
