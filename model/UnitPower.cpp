/*
 * Reads the text once and adds each character either to the name of the current unit or, after a
 * "^", to its power.
 */
#include "model/UnitPower.h"

std::vector<UnitPower> ParseUnitString(std::u16string_view text) {
  std::vector<UnitPower> units;
  bool power = false;
  bool opensUnit = true;  // the next character other than "^" begins a unit
  for (const char16_t c : text) {
    if (c == u' ') {
      power = false;
      opensUnit = true;
    } else if (c == u'^') {
      power = true;
    } else {
      // Example: "kg m^-3" opens a unit at "k" and another at "m"; "-3" goes to the power, giving
      // {kg, ""} and {m, "-3"}.
      if (opensUnit) units.emplace_back();
      opensUnit = false;
      (power ? units.back().power : units.back().unit) += c;
    }
  }
  return units;
}
