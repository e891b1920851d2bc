/*
 * Upper-cases UTF-16 text in place, one code point at a time with ICU's simple mapping. A result
 * is written back only when it takes as many code units as the original. ToUpper applies this to a
 * copy.
 */
#include "platform/TextCase.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

DWORD CharUpperBuffW(LPWSTR text, DWORD length) {
  if (!text) return 0;
  const auto count = static_cast<int32_t>(length);
  int32_t i = 0;
  while (i < count) {
    const int32_t start = i;
    UChar32 c = 0;
    U16_NEXT(text, i, count, c);
    const UChar32 upper = u_toupper(c);
    // A mapping that would change the text's length leaves the character.
    if (upper != c && U16_LENGTH(upper) == i - start) {
      int32_t at = start;
      U16_APPEND_UNSAFE(text, at, upper);
    }
  }
  return length;
}

namespace platform {

std::u16string ToUpper(std::u16string_view text) {
  std::u16string upper(text);
  CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
  return upper;
}

}  // namespace platform
