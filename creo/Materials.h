// The material of a part and its properties.
#pragma once

#include "creo/Handles.h"
#include "creo/Parameters.h"
#include "creo/Units.h"

// Material property codes.
constexpr int PRO_MATPROP_YOUNG_MODULUS = 32;
constexpr int PRO_MATPROP_POISSON_RATIO = 33;
constexpr int PRO_MATPROP_MASS_DENSITY = 34;
constexpr int PRO_MATPROP_THERMAL_EXPANSION = 35;
constexpr int PRO_MATPROP_THERMAL_CONDUCTIVITY = 39;
constexpr int PRO_MATPROP_SPECIFIC_HEAT = 40;

struct ProMaterialdata {
  ProName name{};
};

// Fails when the part has no material.
ProError ProPartMaterialNameGet(ProSolid part, ProName name);
ProError ProPartMaterialdataGet(ProSolid part, const char16_t* name, ProMaterialdata* data);
// The property's value (a double) and its unit; fails when the material
// does not define the property. A material item is made with
// ProModelitemByNameInit and PRO_ITEM_MATERIAL.
ProError ProMaterialPropertyGet(ProModelitem* material, int property, ProParamvalue* value, ProUnititem* unit);
