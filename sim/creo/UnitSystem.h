// The principal unit system of a model: its name, its type and its length
// unit, as the CAD program names them.
#pragma once

#include <string>
#include <string_view>

#include "creo/Units.h"

namespace sim {

struct UnitSystem {
  std::u16string name;
  int type = PRO_UNITSYSTEM_MASS_LENGTH_TIME;
  std::u16string lengthUnit;

  // The CAD program's own system of that length unit ("mm", "in", "m",
  // "cm", "ft"), or a custom one named after the unit.
  static UnitSystem ForLengthUnit(std::u16string_view unit);
};

}  // namespace sim
