#include "tools/session/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace session {
namespace {

// The text without its "+", which from_chars does not take; a second sign
// stays and is refused.
std::string_view Unsigned(std::string_view text) {
  if (text.size() > 1 && text[0] == '+' && text[1] != '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

}  // namespace

std::optional<std::int32_t> ReadInt32(std::string_view text) {
  text = Unsigned(text);
  std::int32_t value = 0;
  const auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || at != text.data() + text.size()) return std::nullopt;
  return value;
}

NumberReading ReadNumber(std::string_view text) {
  text = Unsigned(text);
  NumberReading reading;
  const auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), reading.value);
  if (text.empty() || at != text.data() + text.size() ||
      (error != std::errc() && error != std::errc::result_out_of_range)) {
    reading.fault = NumberReading::Fault::NotANumber;
  } else if (error == std::errc::result_out_of_range) {
    // from_chars took the text whole as a plain decimal number but does not
    // say which way it left the range; strtod, on the same text, rounds it
    // to infinity or to 0.
    const bool overflows = std::isinf(std::strtod(std::string(text).c_str(), nullptr));
    reading.fault = overflows ? NumberReading::Fault::Overflows : NumberReading::Fault::Underflows;
  } else if (!std::isfinite(reading.value)) {
    reading.fault = NumberReading::Fault::NotFinite;
  }
  return reading;
}

}  // namespace session
