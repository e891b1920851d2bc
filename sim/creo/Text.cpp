/*
 * Text helpers for the simulated TOOLKIT: bounded zero-terminated UTF-16 copies, case folding of
 * names for a to z only, and the TOOLKIT's two string conversion calls. Both conversion calls
 * return any injected failure first, then convert through platform/TextConversion and keep the
 * same fit rule as CopyText.
 */
#include "sim/creo/Text.h"

#include <algorithm>
#include <cstring>

#include "creo/Strings.h"
#include "platform/TextConversion.h"
#include "sim/creo/FailureInjector.h"

namespace sim {
namespace {

// Only a to z fold; every other character, accented letters included, is left unchanged.
char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

}  // namespace

bool CopyText(char16_t* out, std::size_t size, std::u16string_view text) {
  if (!out || size == 0) return false;
  // Room is needed for the terminator: a text of 5 units needs a size of 6, and a size of 5 fails
  // and leaves an empty string.
  if (text.size() >= size) {
    out[0] = 0;
    return false;
  }
  std::copy(text.begin(), text.end(), out);
  out[text.size()] = 0;
  return true;
}

std::u16string_view View(const char16_t* text) { return text ? std::u16string_view(text) : std::u16string_view(); }

bool SameName(std::u16string_view a, std::u16string_view b) {
  // Example: "Part1" and "PART1" are equal; different lengths are unequal without comparing
  // characters.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return Upper(x) == Upper(y); });
}

std::u16string NameKey(std::u16string_view name) {
  std::u16string key(name);
  std::transform(key.begin(), key.end(), key.begin(), Upper);
  return key;
}

}  // namespace sim

ProError TkStringToWstring(char16_t* wide, std::size_t wideSize, const char* narrow) {
  // An injected failure is returned before the arguments are checked.
  if (ProError status = sim::Injected(__func__)) return status;
  if (!wide || wideSize == 0 || !narrow) return PRO_TK_BAD_INPUTS;
  return sim::CopyText(wide, wideSize, platform::ToUtf16(narrow)) ? PRO_TK_NO_ERROR : PRO_TK_BAD_INPUTS;
}

ProError TkWstringToString(char* narrow, std::size_t narrowSize, const char16_t* wide) {
  if (ProError status = sim::Injected(__func__)) return status;
  if (!narrow || narrowSize == 0 || !wide) return PRO_TK_BAD_INPUTS;
  const std::string text = platform::ToUtf8(wide);
  // The size limit counts UTF-8 bytes, so a short name can still fail to fit; e.g. "é" takes 2
  // bytes plus the terminator, so it needs a size of 3.
  if (text.size() >= narrowSize) {
    narrow[0] = 0;
    return PRO_TK_BAD_INPUTS;
  }
  std::memcpy(narrow, text.c_str(), text.size() + 1);
  return PRO_TK_NO_ERROR;
}
