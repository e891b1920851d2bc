#include "platform/TextCase.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCase, EachCharacterIsUpperCasedInPlace) {
  struct Case {
    std::u16string text;
    std::u16string upper;
  };
  const Case cases[] = {
      {u"flange_2", u"FLANGE_2"},
      {u"Ä größe", u"Ä GRÖßE"},  // ß has no single upper-case character: it stays
      {u"ωμέγα", u"ΩΜΈΓΑ"},
      {u"\U00010428x", u"\U00010400X"},  // a character outside the basic plane
      {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ToUpper(c.text), c.upper);

  char16_t buffer[] = u"abc";
  EXPECT_EQ(CharUpperBuffW(buffer, 2), 2u);
  EXPECT_EQ(std::u16string(buffer), u"ABc");
  EXPECT_EQ(CharUpperBuffW(nullptr, 3), 0u);
}

}  // namespace
