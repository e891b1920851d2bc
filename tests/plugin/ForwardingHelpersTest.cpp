#include "plugin/ForwardingHelpers.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Environment.h"

namespace {

TEST(ForwardingHelpers, NumberTexts) {
  struct Case {
    int value;
    int radix;
    const char* text;
  };
  const Case cases[] = {{0, 10, "0"},         {-2147483647 - 1, 10, "-2147483648"}, {255, 16, "ff"},
                        {-1, 16, "ffffffff"}, {5, 2, "101"},                         {7, 1, ""},
                        {7, 37, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    char buffer[33];
    EXPECT_STREQ(ItoaWrap(c.value, buffer, c.radix), c.text);
  }
  char small[4];
  EXPECT_STREQ(ItoaWrap(12345, small, 10), "");  // does not fit: nothing written past the buffer
  char digits[16];
  EXPECT_STREQ(UltoaWrap(4000000000u, digits, 10), "4000000000");
  EXPECT_EQ(AtoiWrap(" 42abc"), 42);
  EXPECT_EQ(AtoiWrap("-7"), -7);
  EXPECT_EQ(AtoiWrap(nullptr), 0);
}

TEST(ForwardingHelpers, TextSearchAndComparison) {
  EXPECT_EQ(StrnicmpWrap("model.PRT", "MODEL.prt", 9), 0);
  EXPECT_EQ(StrnicmpWrap(".asm", ".PRT", 4) < 0, true);
  EXPECT_EQ(StrnicmpWrap("abc", "abd", 2), 0);
  EXPECT_NE(StrnicmpWrap("ab", "abc", 3), 0);
  const char* args = "xtop -KillProcessAtEnd";
  EXPECT_EQ(StrstrWrap(args, "-Kill"), args + 5);
  EXPECT_EQ(StrstrWrap(args, "kill"), nullptr);
  EXPECT_EQ(StrstrWrap(nullptr, "a"), nullptr);
  const OLECHAR* name = u"C:\\work\\part.prt.3";
  EXPECT_EQ(WcsstrWrap(name, u".prt"), name + 12);
  EXPECT_EQ(WcsstrWrap(name, u".asm"), nullptr);
  EXPECT_EQ(WcsstrWrap(name, u""), name);
}

TEST(ForwardingHelpers, EnvironmentPassesThrough) {
  platform::ScopedEnv env(u"QX_WRAP_TEST", u"value");
  OLECHAR buffer[32];
  EXPECT_EQ(GetEnvironmentVariableWrap(u"QX_WRAP_TEST", buffer, 32), 5u);
  EXPECT_EQ(std::u16string(buffer), u"value");
  EXPECT_EQ(ExpandEnvironmentStringsWrap(u"[%QX_WRAP_TEST%]", buffer, 32), 8u);
  EXPECT_EQ(std::u16string(buffer), u"[value]");
}

}  // namespace
