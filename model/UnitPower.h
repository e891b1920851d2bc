// Unit texts of the material document: blank-separated unit names, each
// with an optional "^" and power ("kg m^-3").
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One unit of a unit list: its name and its power text, empty for a unit
// written without a power ("kg" in "kg m^-3"), else the power with its sign.
struct UnitPower {
  std::u16string unit;
  std::u16string power;
  bool operator==(const UnitPower&) const = default;
};

// Splits a unit text into its units. A blank ends a unit; a "^" starts its
// power; repeated blanks give no empty units and a second "^" in one unit
// adds nothing. A power written before any name ("^-3 m") opens a unit of
// its own, without a name, so nothing given is lost.
std::vector<UnitPower> ParseUnitString(std::u16string_view text);
