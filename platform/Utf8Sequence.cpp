/*
 * Decodes one UTF-8 sequence at a time and checks whole texts by walking them sequence by
 * sequence, stopping at the first that is malformed.
 */
#include "platform/Utf8Sequence.h"

namespace platform {

std::size_t Utf8SequenceAt(std::string_view text, char32_t& point) {
  if (text.empty()) return 0;
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = at(0);
  if (lead < 0x80) {
    point = lead;
    return 1;
  }
  std::size_t length = 0;
  char32_t decoded = 0;
  // Leads 0xC0 and 0xC1 could only begin overlong two-byte forms, 0xF5 and up would pass U+10FFFF,
  // and continuation bytes 0x80-0xBF cannot lead, so all of these return 0.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    decoded = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    decoded = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    decoded = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text counts as malformed.
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((at(i) & 0xC0) != 0x80) return 0;
    decoded = (decoded << 6) | (at(i) & 0x3F);
  }
  // The smallest point each length may carry: E0 80 80 decodes to 0, below 0x800, so that overlong
  // form fails; ED A0 80 decodes to 0xD800, a surrogate, and fails too.
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (decoded < kLeast[length] || decoded > 0x10FFFF || (decoded >= 0xD800 && decoded <= 0xDFFF)) return 0;
  point = decoded;
  return length;
}

bool IsUtf8(std::string_view bytes) {
  char32_t point = 0;
  while (!bytes.empty()) {
    const std::size_t length = Utf8SequenceAt(bytes, point);
    if (length == 0) return false;
    bytes.remove_prefix(length);
  }
  return true;
}

}  // namespace platform
