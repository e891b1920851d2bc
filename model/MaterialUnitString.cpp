/*
 * Maps a material property's unit text, as the CAD program writes it, to the material document's
 * form by a linear scan of a fixed table. Each row pairs a property tag with one CAD text and its
 * document text. A lookup matches both tag and text exactly, and a text that is not in the table
 * gets an empty string.
 */
#include "model/MaterialUnitString.h"

#include <array>

namespace {

// One table row; a CAD text is only matched under its own tag.
struct UnitRow {
  std::u16string_view tag;
  std::u16string_view creo;
  // Several CAD texts can share one document text: "1e6 Pa" and "MPa" both give "MPa".
  std::u16string_view document;
};

constexpr std::array<UnitRow, 40> kUnits{{
    {u"MD", u"tonne/m^3", u"tonne m^-3"},
    {u"MD", u"g/cm^3", u"g cm^-3"},
    {u"MD", u"kg/mm^3", u"kg mm^-3"},
    {u"MD", u"kg/m^3", u"kg m^-3"},
    {u"MD", u"lbf sec^2/in^4", u"lbf s^2 in^-4"},
    {u"MD", u"lbm/in^3", u"lbm in^-3"},
    {u"MD", u"slug/ft^3", u"slug ft^-3"},
    {u"MD", u"tonne/mm^3", u"tonne mm^-3"},
    {u"YM", u"MPa", u"MPa"},
    {u"YM", u"Pa", u"Pa"},
    {u"YM", u"psi", u"psi"},
    {u"YM", u"GPa", u"GPa"},
    {u"YM", u"kPa", u"kPa"},
    {u"YM", u"ksi", u"ksi"},
    {u"YM", u"lbf/ft^2", u"lbf ft^-2"},
    {u"YM", u"lbm/(in sec^2)", u"lbm in^-1 s^-2"},
    {u"YM", u"dyne/cm^2", u"dyne cm^-2"},
    {u"YM", u"N / mm^2", u"N mm^-2"},
    {u"YM", u"1e6 Pa", u"MPa"},
    {u"YM", u"1e3 Pa", u"kPa"},
    {u"TC", u"N /(sec C)", u"N s^-1 C^-1"},
    {u"TC", u"dyne /(sec C)", u"dyne s^-1 C^-1"},
    {u"TC", u"in lbm/(sec^3 F)", u"in lbm s^-3 F^-1"},
    {u"TC", u"lbf /(sec F)", u"lbf s^-1 F^-1"},
    {u"TC", u"mm kg /(sec^3 C)", u"mm kg s^-3 C^-1"},
    {u"TC", u"N /(sec K)", u"N s^-1 K^-1"},
    {u"TC", u"erg/(cm sec C)", u"erg cm^-1 s^-1 C^-1"},
    {u"TC", u"mW/(mm C)", u"mW mm^-1 C^-1"},
    {u"TC", u"W/(m K)", u"W m^-1 K^-1"},
    {u"SH", u"mm^2/(sec^2 C)", u"mm^2 s^-2 C^-1"},
    {u"SH", u"cm^2/(sec^2 C)", u"cm^2 s^-2 C^-1"},
    {u"SH", u"ft^2/(sec^2 F)", u"ft^2 s^-2 F^-1"},
    {u"SH", u"in^2/(sec^2 F)", u"in^2 s^-2 F^-1"},
    {u"SH", u"m^2/(sec^2 K)", u"m^2 s^-2 K^-1"},
    {u"SH", u"erg/(g C)", u"erg g^-1 C^-1"},
    {u"SH", u"joule/(kg K)", u"joule kg^-1 K^-1"},
    {u"SH", u"mJ/(tonne C)", u"mJ tonne^-1 C^-1"},
    {u"TEC", u"/C", u"C^-1"},
    {u"TEC", u"/K", u"K^-1"},
    {u"TEC", u"/F", u"F^-1"},
}};

}  // namespace

// The first row whose tag and CAD text both equal the arguments wins, so "kg/m^3" under "YM" finds
// nothing.
std::u16string MaterialUnitString(std::u16string_view creoUnit, std::u16string_view tag) {
  for (const UnitRow& row : kUnits)
    if (row.tag == tag && row.creo == creoUnit) return std::u16string(row.document);
  return {};
}
