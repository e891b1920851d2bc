/*
 * Tests PrintableLine, which turns a byte string into one printable line. Valid UTF-8 text passes
 * through unchanged. Each byte of a control character (C0, DEL or a C1 control such as U+0085), of
 * an invalid or cut-off UTF-8 sequence, or of a zero byte shows as a backslash, x and two
 * upper-case hex digits. A backslash is doubled, so an escape in the output can never be confused
 * with the same characters in the input.
 */
#include "sim/common/PrintableBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One table row: what labels a failing row in the message, given is the input bytes and line is
// the exact expected output.
struct Case {
  const char* what;
  std::string given;
  std::string line;
};

TEST(PrintableBytes, ALineKeepsUtf8TextAndShowsControlsStrayBytesAndBackslashesEscaped) {
  const Case cases[] = {
      {"plain ASCII", "out/model.step", "out/model.step"},
      {"UTF-8 text", "Entw\xC3\xBCrfe/\xE2\x82\xAC.step", "Entw\xC3\xBCrfe/\xE2\x82\xAC.step"},
      {"a line feed and a tab", "a\nb\tc", "a\\x0Ab\\x09c"},
      {"an escape sequence", "\x1B[2Jx", "\\x1B[2Jx"},
      {"DEL and a C1 control (U+0085)", "a\x7F" "b\xC2\x85", "a\\x7Fb\\xC2\\x85"},
      {"Latin-1 bytes", "Entw\xFCrfe", "Entw\\xFCrfe"},
      {"a sequence cut at the end", "x\xE2\x82", "x\\xE2\\x82"},
      {"an overlong slash", "\xC0\xAF", "\\xC0\\xAF"},
      {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
      {"a zero byte", std::string("a\0b", 3), "a\\x00b"},
      // Else the text "a\x0Ab" would show as a line feed does.
      {"a backslash", "a\\x0Ab", "a\\\\x0Ab"},
      {"a Windows path", "C:\\a\\b", "C:\\\\a\\\\b"},
  };
  for (const Case& c : cases) EXPECT_EQ(simcommon::PrintableLine(c.given), c.line) << c.what;
}

}  // namespace
