#include "platform/BstrCompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/UserLocale.h"

namespace {

class Collation : public ::testing::Test {
 protected:
  void TearDown() override { platform::SetUserLocale("en_US"); }
};

std::vector<std::u16string> Sorted(std::vector<std::u16string> v) {
  std::sort(v.begin(), v.end(), platform::BstrLess());
  return v;
}

TEST_F(Collation, OrdersByTheLocaleAndKeepsCaseApart) {
  // Letters before case, case before nothing: not the code-unit order ("B" < "a").
  EXPECT_EQ(Sorted({u"b", u"B", u"a", u"A", u"\u00e9", u"e", u"f"}),
            (std::vector<std::u16string>{u"a", u"A", u"b", u"B", u"e", u"\u00e9", u"f"}));
  // Digits in a name sort as text, not as numbers.
  EXPECT_EQ(Sorted({u"part[10]", u"part[9]", u"part[1]"}),
            (std::vector<std::u16string>{u"part[1]", u"part[10]", u"part[9]"}));

  BstrHolder lower(u"gear"), upper(u"GEAR"), other(u"gear");
  EXPECT_EQ(VarBstrCmp(lower, upper, LOCALE_USER_DEFAULT, 0), VARCMP_LT);
  EXPECT_EQ(VarBstrCmp(upper, lower, LOCALE_USER_DEFAULT, 0), VARCMP_GT);
  EXPECT_EQ(VarBstrCmp(lower, other, LOCALE_USER_DEFAULT, 0), VARCMP_EQ);
  // A null BSTR is the empty text.
  BstrHolder empty(u"");
  EXPECT_EQ(VarBstrCmp(nullptr, empty, LOCALE_USER_DEFAULT, 0), VARCMP_EQ);
  EXPECT_EQ(VarBstrCmp(nullptr, lower, LOCALE_USER_DEFAULT, 0), VARCMP_LT);
  EXPECT_EQ(VarBstrCmp(lower, other, LOCALE_USER_DEFAULT, NORM_IGNORECASE), E_INVALIDARG);
}

TEST_F(Collation, FollowsTheUserLocale) {
  platform::SetUserLocale("de_DE");
  EXPECT_LT(platform::CollateCompare(u"\u00e4", u"z"), 0);  // German: a-umlaut with a
  platform::SetUserLocale("sv_SE");
  EXPECT_GT(platform::CollateCompare(u"\u00e4", u"z"), 0);  // Swedish: after z
}

TEST_F(Collation, MapKeysThatCollateEqualStayApart) {
  // The collator ignores a control character; the keys are still two keys.
  const std::u16string plain = u"ab", withControl = std::u16string(u"a\u0001b");
  EXPECT_EQ(platform::CollateCompare(plain, withControl), 0);
  std::map<BstrHolder, int, platform::BstrLess> map;
  map[BstrHolder(plain)] = 1;
  map[BstrHolder(withControl)] = 2;
  EXPECT_EQ(map.size(), 2u);
  // Transparent look-up by text.
  EXPECT_EQ(map.find(std::u16string_view(u"ab"))->second, 1);
}

}  // namespace
