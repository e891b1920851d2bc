// Numbers as the command line writes them: decimal, with an optional sign
// ("+45" is 45).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace session {

// A 32-bit integer written whole; none for any other text.
std::optional<std::int32_t> ReadInt32(std::string_view text);

// A double written whole, or why the text gives none: no decimal number (a
// form the tool does not read, such as 0x10, or no number at all), or not
// finite (NaN, infinity), or a number a double can't hold, too large in size
// (it overflows to infinity) or too small (it underflows to 0).
struct NumberReading {
  enum class Fault { None, NotANumber, NotFinite, Overflows, Underflows };
  double value = 0;
  Fault fault = Fault::None;
};
NumberReading ReadNumber(std::string_view text);

}  // namespace session
