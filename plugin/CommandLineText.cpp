#include "plugin/CommandLineText.h"

namespace {

bool IsControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

bool CanQuoteOnCommandLine(std::u16string_view text) {
  if (text.ends_with(u'\\')) return false;
  for (const char16_t c : text)
    if (c == u'"' || IsControl(c)) return false;
  return true;
}
