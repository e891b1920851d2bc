#include "sim/creo/UnitSystem.h"

#include <array>

namespace sim {

UnitSystem UnitSystem::ForLengthUnit(std::u16string_view unit) {
  struct Known {
    std::u16string_view unit;
    std::u16string_view name;
    int type;
  };
  static constexpr std::array<Known, 5> kKnown{{
      {u"m", u"Meter Kilogram Second (MKS)", PRO_UNITSYSTEM_MASS_LENGTH_TIME},
      {u"cm", u"Centimeter Gram Second (CGS)", PRO_UNITSYSTEM_MASS_LENGTH_TIME},
      {u"mm", u"millimeter Newton Second (mmNs)", PRO_UNITSYSTEM_FORCE_LENGTH_TIME},
      {u"ft", u"Foot Pound Second (FPS)", PRO_UNITSYSTEM_FORCE_LENGTH_TIME},
      {u"in", u"Inch lbm Second (Pro/E Default)", PRO_UNITSYSTEM_MASS_LENGTH_TIME},
  }};
  for (const Known& k : kKnown)
    if (k.unit == unit) return UnitSystem{std::u16string(k.name), k.type, std::u16string(unit)};
  return UnitSystem{u"Custom (" + std::u16string(unit) + u")", PRO_UNITSYSTEM_MASS_LENGTH_TIME, std::u16string(unit)};
}

}  // namespace sim
