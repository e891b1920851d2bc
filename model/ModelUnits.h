// A model's principal unit system as the host numbers unit systems: the
// index of a known system by its name, else by the name of its length unit.
//
//   0 m-kg-s, 1 cm-g-s, 2 millimetre systems, 3 ft-lbm-s, 4 in-lbm-s,
//   9 micron (by length unit only), -1 none of these.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "creo/Toolkit.h"

inline constexpr int kUnknownUnitSystem = -1;

// The index of the CAD program's unit system of that name (compared
// exactly); none for a name the table does not hold, a custom system say.
std::optional<int> UnitSystemIndexOfName(std::u16string_view systemName);
// The index by the length unit's name (compared exactly); -1 for any other.
int UnitSystemIndexOfLengthUnit(std::u16string_view lengthUnit);

// The model's principal unit system, when both it and its type can be read.
std::optional<ProUnitsystem> PrincipalUnitSystem(ProMdl model);
// The name of the unit system's length unit, when it can be read.
std::optional<std::u16string> LengthUnitName(ProUnitsystem& system);
