/*
 * Makes UTF-8 text printable: each decoded sequence is copied, a control character is written as
 * hexadecimal escapes, and a byte that starts no valid sequence is escaped alone.
 */
#include "sim/common/PrintableBytes.h"

#include "platform/Utf8Sequence.h"

namespace simcommon {
namespace {

void AppendEscaped(std::string& shown, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    shown += "\\x";
    shown += kHex[byte >> 4];
    shown += kHex[byte & 0xF];
  }
}

bool IsControl(char32_t point) { return point < 0x20 || (point >= 0x7F && point < 0xA0); }

}  // namespace

std::string PrintableLine(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    char32_t point = 0;
    const std::size_t length = platform::Utf8SequenceAt(text, point);
    if (length == 0) {
      // An invalid byte such as 0xFF becomes \xFF, and decoding resumes at the next byte.
      AppendEscaped(shown, text.substr(0, 1));
      text.remove_prefix(1);
      continue;
    }
    if (IsControl(point)) {
      AppendEscaped(shown, text.substr(0, length));
    } else if (point == '\\') {
      // Doubled, so a literal backslash in the text is never read as the start of an escape.
      shown += "\\\\";
    } else {
      shown.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
  return shown;
}

}  // namespace simcommon
