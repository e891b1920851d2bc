/*
 * Rewrites the file's text so that each listed span's bytes from 0x80 become two-byte UTF-8,
 * copying the text between spans unchanged. A first pass counts those bytes so the output is
 * reserved at its exact size.
 */
#include "sim/step/child/StepLatin1Texts.h"

namespace simstep {
namespace {

void AppendLatin1AsUtf8(std::string& out, std::string_view latin1) {
  for (const char c : latin1) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
      continue;
    }
    // The byte's top two bits go into a 110 lead byte and its low six into a continuation byte:
    // 0xE9 becomes 0xC3 0xA9.
    out += static_cast<char>(0xC0 | (byte >> 6));
    out += static_cast<char>(0x80 | (byte & 0x3F));
  }
}

}  // namespace

std::string StepTextWithLatin1AsUtf8(std::string text, std::span<const StepTextSpan> latin1) {
  if (latin1.empty()) return text;
  std::size_t grown = text.size();
  for (const StepTextSpan& span : latin1)
    for (const char c : std::string_view(text).substr(span.offset, span.length))
      grown += static_cast<unsigned char>(c) >= 0x80 ? 1 : 0;
  std::string out;
  out.reserve(grown);
  std::size_t at = 0;
  for (const StepTextSpan& span : latin1) {
    // Relies on spans in file order and not overlapping, so each gap runs from the previous span's
    // end to this one's start.
    out.append(text, at, span.offset - at);
    AppendLatin1AsUtf8(out, std::string_view(text).substr(span.offset, span.length));
    at = span.offset + span.length;
  }
  out.append(text, at);
  return out;
}

}  // namespace simstep
