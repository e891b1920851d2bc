// Text helpers of the session: copies into the TOOLKIT's fixed-size names and
// its comparison of names. (UTF-16 to and from UTF-8: platform/TextConversion.h.)
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sim {

// Copies the text into a zero-terminated buffer of the given size; false
// (and an empty buffer) when it does not fit.
bool CopyText(char16_t* out, std::size_t size, std::u16string_view text);

// Copies into a fixed-size wide name: CopyName(name, text).
template <std::size_t N>
bool CopyName(char16_t (&out)[N], std::u16string_view text) {
  return CopyText(out, N, text);
}

// The text of a zero-terminated wide string (empty for null).
std::u16string_view View(const char16_t* text);

// Case-insensitive equality of A to Z, as the CAD program compares names.
bool SameName(std::u16string_view a, std::u16string_view b);
// The name with a to z upper-cased: equal for names that SameName finds equal.
std::u16string NameKey(std::u16string_view name);

}  // namespace sim
