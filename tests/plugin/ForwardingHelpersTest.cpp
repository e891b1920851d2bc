/*
 * Checks thin wrappers over C runtime text routines. They cover number-to-text with a buffer
 * bound, atoi-style parsing that reports no number outside int, and case-insensitive comparison up
 * to a count. They also cover substring search that tolerates a null text, and environment reading
 * and expansion.
 */
#include "plugin/ForwardingHelpers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/Environment.h"

namespace {

TEST(ForwardingHelpers, NumberTexts) {
  struct Case {
    int value;
    int radix;
    const char* text;
  };
  // -1 in base 16 prints its 32-bit two's-complement form ffffffff, and radix 1 or 37 yields an
  // empty text.
  const Case cases[] = {{0, 10, "0"},         {-2147483647 - 1, 10, "-2147483648"}, {255, 16, "ff"},
                        {-1, 16, "ffffffff"}, {5, 2, "101"},                         {7, 1, ""},
                        {7, 37, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // 33 characters hold 32 binary digits plus the terminator.
    char buffer[33];
    EXPECT_STREQ(ItoaWrap(c.value, buffer, c.radix), c.text);
  }
  char small[4];
  EXPECT_STREQ(ItoaWrap(12345, small, 10), "");  // does not fit: nothing written past the buffer
  char digits[16];
  EXPECT_STREQ(UltoaWrap(4000000000u, digits, 10), "4000000000");
}

TEST(ForwardingHelpers, LeadingNumbersAreReadAsAtoiReadsThoseThatFitAnInt) {
  struct Case {
    const char* text;
    std::optional<int> number;
  };
  const Case cases[] = {
      {"42", 42},
      {"-7", -7},
      {" \t\n+42", 42},  // white space and one sign, as atoi takes them
      {"42abc", 42},
      {"3x", 3},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      // Outside int: atoi's answer is undefined (4294967297 reads 1 with
      // some runtimes), so there is no number.
      {"2147483648", std::nullopt},
      {"4294967297", std::nullopt},
      {"-2147483649", std::nullopt},
      {"-4294967295", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"abc", std::nullopt},
      {"+-5", std::nullopt},
      {"- 5", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LeadingInt(c.text), c.number);
    // AtoiWrap gives 0 wherever LeadingInt has no number, so out-of-range text reads as 0 on every
    // runtime.
    EXPECT_EQ(AtoiWrap(c.text), c.number.value_or(0));
  }
  // The string_view bounds the parse: only "12" is read although more digits follow in memory.
  EXPECT_EQ(LeadingInt(std::string_view("12345", 2)), 12) << "only the text given";
  EXPECT_EQ(AtoiWrap(nullptr), 0);
}

TEST(ForwardingHelpers, TextSearchAndComparison) {
  EXPECT_EQ(StrnicmpWrap("model.PRT", "MODEL.prt", 9), 0);
  // Case is ignored, so ".asm" sorts before ".PRT" because 'a' comes before 'p'.
  EXPECT_EQ(StrnicmpWrap(".asm", ".PRT", 4) < 0, true);
  EXPECT_EQ(StrnicmpWrap("abc", "abd", 2), 0);
  // With count 3, the terminator of "ab" is compared against 'c'.
  EXPECT_NE(StrnicmpWrap("ab", "abc", 3), 0);
  const char* args = "xtop -KillProcessAtEnd";
  EXPECT_EQ(StrstrWrap(args, "-Kill"), args + 5);
  // The search is case-sensitive: "kill" does not match "-Kill".
  EXPECT_EQ(StrstrWrap(args, "kill"), nullptr);
  EXPECT_EQ(StrstrWrap(nullptr, "a"), nullptr);
  const OLECHAR* name = u"C:\\work\\part.prt.3";
  // Offset 12 is just past "C:\work\part"; an empty needle returns the start.
  EXPECT_EQ(WcsstrWrap(name, u".prt"), name + 12);
  EXPECT_EQ(WcsstrWrap(name, u".asm"), nullptr);
  EXPECT_EQ(WcsstrWrap(name, u""), name);
}

TEST(ForwardingHelpers, EnvironmentPassesThrough) {
  platform::ScopedEnv env(u"QX_WRAP_TEST", u"value");
  OLECHAR buffer[32];
  // Reading returns the length without the terminator (5), while expansion returns 8 for the 7
  // characters of "[value]" plus its terminator.
  EXPECT_EQ(GetEnvironmentVariableWrap(u"QX_WRAP_TEST", buffer, 32), 5u);
  EXPECT_EQ(std::u16string(buffer), u"value");
  EXPECT_EQ(ExpandEnvironmentStringsWrap(u"[%QX_WRAP_TEST%]", buffer, 32), 8u);
  EXPECT_EQ(std::u16string(buffer), u"[value]");
}

}  // namespace
