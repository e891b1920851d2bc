// Well-formed UTF-8 is one rule for every reader of narrow text: a sequence
// in its shortest form, no surrogate, nothing past U+10FFFF. The check of
// outside bytes and the conversion tell the same bytes apart.
#include "platform/Utf8Sequence.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/TextConversion.h"

namespace {

TEST(Utf8Sequence, ASequenceCountsOnlyInItsShortestFormWithinUnicode) {
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t length;  // of the sequence the bytes begin with; 0: none
    char32_t point;
    bool utf8;  // all of the bytes
  };
  const Case cases[] = {
      {"ASCII", "a", 1, U'a', true},
      {"NUL", std::string(1, '\0'), 1, 0, true},
      {"the least of two bytes", "\xC2\x80", 2, 0x80, true},
      {"the most of two bytes", "\xDF\xBF", 2, 0x7FF, true},
      {"the least of three bytes", "\xE0\xA0\x80", 3, 0x800, true},
      {"just before the surrogates", "\xED\x9F\xBF", 3, 0xD7FF, true},
      {"just after the surrogates", "\xEE\x80\x80", 3, 0xE000, true},
      {"the least of four bytes", "\xF0\x90\x80\x80", 4, 0x10000, true},
      {"the last code point", "\xF4\x8F\xBF\xBF", 4, 0x10FFFF, true},
      {"a sequence, then more", "\xC3\xA9x", 2, 0xE9, true},
      {"a sequence, then a stray byte", "\xC3\xA9\xFF", 2, 0xE9, false},
      {"an overlong slash", "\xC0\xAF", 0, 0, false},
      {"an overlong of two bytes", "\xC1\xBF", 0, 0, false},
      {"an overlong of three bytes", "\xE0\x9F\xBF", 0, 0, false},
      {"an overlong of four bytes", "\xF0\x8F\xBF\xBF", 0, 0, false},
      {"a surrogate", "\xED\xA0\x80", 0, 0, false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 0, false},
      {"a lead that no code point has", "\xF5\x80\x80\x80", 0, 0, false},
      {"a byte of Latin-1", "\xE9", 0, 0, false},
      {"a continuation alone", "\x80", 0, 0, false},
      {"a sequence cut short", "\xE2\x82", 0, 0, false},
      {"a continuation missing", "\xE2\x28\xA1", 0, 0, false},
      {"nothing", "", 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    char32_t point = 0;
    EXPECT_EQ(platform::Utf8SequenceAt(c.bytes, point), c.length);
    if (c.length != 0) {
      EXPECT_EQ(point, c.point);
    }
    EXPECT_EQ(platform::IsUtf8(c.bytes), c.utf8);
    // What is UTF-8 converts to UTF-16 and back unchanged; anything else
    // comes back with U+FFFD in place of its stray bytes.
    EXPECT_EQ(platform::ToUtf8(platform::ToUtf16(c.bytes)) == c.bytes, c.utf8);
  }
}

}  // namespace
