// Well-formed UTF-8, the one rule by which every narrow text is read: each
// sequence of its shortest form (no overlong one), no surrogate, nothing past
// U+10FFFF. The conversions walk text by it, and so do the checks of
// outside bytes (a STEP file's texts, a setting, a name) and the escapes of a
// printed line, so that all of them tell the same bytes apart.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// The length of the well-formed sequence that `text` begins with, and its
// code point; 0 when it begins with none (or is empty), the point then
// unset.
std::size_t Utf8SequenceAt(std::string_view text, char32_t& point);

// Whether the bytes are well-formed UTF-8 throughout.
bool IsUtf8(std::string_view bytes);

}  // namespace platform
