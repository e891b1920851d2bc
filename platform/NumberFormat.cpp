/*
 * Orv_gcvt writes the general-form text of a number at a given precision. OrvGetLocaleDecimal asks
 * ICU for a locale's decimal separator once and caches it under the locale name.
 */
#include "platform/NumberFormat.h"

#include <unicode/unum.h>

#include <charconv>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/TextConversion.h"
#include "platform/UserLocale.h"

char* Orv_gcvt(double value, int digits, char* buffer) {
  if (!buffer) return buffer;
  // Precision is clamped to 1 to 17, so 0 becomes 1 and 20 becomes 17.
  if (digits < 1) digits = 1;
  if (digits > 17) digits = 17;
  // std::to_chars ignores the C locale, so the point is always ".".
  char text[64];
  const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
  const std::size_t n = static_cast<std::size_t>(r.ptr - text);
  std::memcpy(buffer, text, n);
  buffer[n] = '\0';
  return buffer;
}

// Falls back to "." when ICU cannot open the locale or gives no symbol. The map is never freed, so
// returned pointers stay valid even during exit.
const char* OrvGetLocaleDecimal() {
  static std::mutex mutex;
  static auto* separators = new std::map<std::string, std::string>;
  const std::string locale = platform::UserLocale();
  std::lock_guard lock(mutex);
  auto it = separators->find(locale);
  if (it == separators->end()) {
    std::string separator = ".";
    UErrorCode status = U_ZERO_ERROR;
    UNumberFormat* format = unum_open(UNUM_DECIMAL, nullptr, 0, locale.c_str(), nullptr, &status);
    if (U_SUCCESS(status)) {
      UChar symbol[16];
      const int32_t len = unum_getSymbol(format, UNUM_DECIMAL_SEPARATOR_SYMBOL, symbol, 16, &status);
      if (U_SUCCESS(status) && len > 0) separator = platform::ToUtf8(std::u16string_view(symbol, len));
    }
    if (format) unum_close(format);
    it = separators->emplace(locale, separator).first;
  }
  // Entries are never removed, so the text stays valid.
  return it->second.c_str();
}
