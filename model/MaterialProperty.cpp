/*
 * Names each material slot through a fixed table indexed by MaterialSlot and turns values into
 * text. A property copies its id and display name from its slot's row and forms its ValueId by
 * appending Prop. SimpleMaterialProperty writes its number with 15 significant digits through
 * FormatDouble.
 */
#include "model/MaterialProperty.h"

#include <array>

#include "platform/NumberFormat.h"
#include "platform/TextConversion.h"

namespace {

// The rows follow MaterialSlot's order because MaterialPropertyRowOf indexes by the slot's value;
// kind is not that index.
constexpr std::array<MaterialPropertyRow, kMaterialSlotCount> kRows{{
    {0, u"YoungsModulus", u"Young's Modulus"},
    {1, u"PoissonsRatio", u"Poisson's Ratio"},
    {2, u"MassDensity", u"Density"},
    {3, u"ThermalExpansion", u"Coefficient of Thermal Expansion"},
    {6, u"SpecificHeat", u"Specific Heat"},
    {7, u"ThermalConductivity", u"Thermal Conductivity"},
}};

}  // namespace

const MaterialPropertyRow& MaterialPropertyRowOf(MaterialSlot slot) { return kRows[static_cast<int>(slot)]; }

std::string FormatDouble(double value, int digits) {
  // The platform's gcvt conversion never writes the locale's separator, so
  // the text needs no mending afterwards.
  char buffer[32];
  return Orv_gcvt(value, digits, buffer);
}

MaterialProperty::MaterialProperty(MaterialSlot slot, std::u16string unitText)
    : id_(MaterialPropertyRowOf(slot).id),
      displayName_(MaterialPropertyRowOf(slot).displayName),
      valueId_(id_ + u"Prop"),
      unitText_(std::move(unitText)),
      kind_(MaterialPropertyRowOf(slot).kind) {}

std::u16string SimpleMaterialProperty::ValueText() const { return platform::ToUtf16(FormatDouble(value_, 15)); }
