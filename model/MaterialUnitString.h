// The unit texts of the CAD program's material properties as the material
// document writes units: "kg/m^3" becomes "kg m^-3".
#pragma once

#include <string>
#include <string_view>

// The document's unit text of a CAD unit expression for the property's tag
// ("MD" density, "YM" Young's modulus, "TC" thermal conductivity, "SH"
// specific heat, "TEC" thermal expansion; "PR" has none); empty for a text
// the table does not hold. Texts are compared exactly.
std::u16string MaterialUnitString(std::u16string_view creoUnit, std::u16string_view tag);
