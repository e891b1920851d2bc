// Unit systems of models and units.
#pragma once

#include "creo/Handles.h"

// Unit types.
constexpr int PRO_UNITTYPE_LENGTH = 0;
constexpr int PRO_UNITTYPE_MASS = 1;
constexpr int PRO_UNITTYPE_TIME = 2;

// Unit system types.
constexpr int PRO_UNITSYSTEM_MASS_LENGTH_TIME = 1;
constexpr int PRO_UNITSYSTEM_FORCE_LENGTH_TIME = 2;

// A unit system by its name ("millimeter Newton Second (mmNs)", ...).
struct ProUnitsystem {
  ProMdl owner = nullptr;
  ProName name{};
};

// A unit by its name ("mm", "in", ...).
struct ProUnititem {
  ProMdl owner = nullptr;
  ProName name{};
};

ProError ProMdlPrincipalunitsystemGet(ProMdl mdl, ProUnitsystem* system);
ProError ProUnitsystemTypeGet(ProUnitsystem* system, int* type);
ProError ProUnitsystemUnitGet(ProUnitsystem* system, int unitType, ProUnititem* unit);
// The unit's expression ("kg/m^3", ...).
ProError ProUnitExpressionGet(ProUnititem* unit, ProLine expression);
