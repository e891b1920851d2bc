/*
 * Checks conversion between UTF-8 and UTF-16 through ToUtf16 and ToUtf8 and through
 * MultiByteToWideChar and WideCharToMultiByte, which here treat CP_ACP text as UTF-8. Reported
 * sizes are real bytes and code units. Invalid input becomes U+FFFD unless a strict flag makes the
 * call fail, and failures set the last error.
 */
#include "platform/TextConversion.h"

#include <gtest/gtest.h>

#include "platform/LastError.h"

namespace {

TEST(TextConversion, NonAsciiTextRoundTripsWithRealByteCounts) {
  struct Case {
    std::string narrow;
    std::u16string wide;
  };
  const Case cases[] = {
      {"plain", u"plain"},
      {"Zahnrad_\xC3\xBC" "ber", u"Zahnrad_\u00FCber"},             // 2-byte
      {"\xE2\x82\xAC" "5", u"\u20AC5"},                              // 3-byte
      {"\xF0\x9F\x94\xA9", u"\U0001F529"},                           // 4-byte, a surrogate pair
      {"\xE6\x97\xA5\xE6\x9C\xAC", u"\u65E5\u672C"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ToUtf16(c.narrow), c.wide);
    EXPECT_EQ(platform::ToUtf8(c.wide), c.narrow);
    // The sizes the system functions report: bytes and code units, terminator included with -1.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, c.narrow.c_str(), -1, nullptr, 0), static_cast<int>(c.wide.size() + 1));
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, c.wide.c_str(), -1, nullptr, 0, nullptr, nullptr),
              static_cast<int>(c.narrow.size() + 1));
    // The buffer is prefilled with '?' so the comparison below shows that the terminator was
    // written in the last slot.
    std::u16string wide(c.wide.size() + 1, u'?');
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, c.narrow.c_str(), -1, wide.data(), static_cast<int>(wide.size())),
              static_cast<int>(wide.size()));
    EXPECT_EQ(wide.c_str(), c.wide);
  }
}

TEST(TextConversion, ExplicitLengthsBuffersAndInvalidInput) {
  WCHAR out[4];
  // An explicit length converts no terminator.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abcdef", 3, out, 4), 3);
  SetLastError(0);
  // Six characters plus the terminator do not fit in 4 units, so the call returns 0 with
  // ERROR_INSUFFICIENT_BUFFER.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abcdef", -1, out, 4), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // This code page is refused with ERROR_INVALID_PARAMETER.
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "a", -1, out, 4), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  // Invalid sequences become U+FFFD, or fail under the strict flag.
  EXPECT_EQ(platform::ToUtf16("a\xFF" "b"), u"a\uFFFDb");
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, "a\xFF", 2, out, 4), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  EXPECT_EQ(platform::ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");  // an overlong form is refused
  // A lone high surrogate becomes the three bytes of U+FFFD in lenient mode and makes the strict
  // conversion at the end fail.
  const char16_t lone[] = {u'x', 0xD800, u'y', 0};
  EXPECT_EQ(platform::ToUtf8(lone), "x\xEF\xBF\xBDy");
  BOOL usedDefault = TRUE;
  char narrow[8];
  // One code unit becomes two bytes, and usedDefault is cleared to FALSE because no default
  // character was substituted.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u00e9", 1, narrow, 8, nullptr, &usedDefault), 2);
  EXPECT_FALSE(usedDefault);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, WC_ERR_INVALID_CHARS, lone, 3, narrow, 8, nullptr, nullptr), 0);
}

}  // namespace
