#include "model/ModelUnits.h"

#include <array>

#include "model/HostTransform.h"
#include "platform/BstrHolder.h"
#include "plugin/CQXPlugInObject.h"

namespace {

struct NamedIndex {
  std::u16string_view name;
  int index;
};

// In the order they are tried.
constexpr std::array<NamedIndex, 6> kSystemNames{{
    {u"Inch lbm Second (Pro/E Default)", 4},
    {u"Centimeter Gram Second (CGS)", 1},
    {u"Meter Kilogram Second (MKS)", 0},
    {u"millimeter Newton Second (mmNs)", 2},
    {u"millimeter Kilogram Sec (mmKs)", 2},
    {u"Foot Pound Second (FPS)", 3},
}};

constexpr std::array<NamedIndex, 6> kLengthUnits{{
    {u"in", 4},
    {u"ft", 3},
    {u"mm", 2},
    {u"cm", 1},
    {u"m", 0},
    {u"micron", 9},
}};

}  // namespace

std::optional<int> UnitSystemIndexOfName(std::u16string_view systemName) {
  for (const NamedIndex& known : kSystemNames)
    if (known.name == systemName) return known.index;
  return std::nullopt;
}

int UnitSystemIndexOfLengthUnit(std::u16string_view lengthUnit) {
  for (const NamedIndex& known : kLengthUnits)
    if (known.name == lengthUnit) return known.index;
  return kUnknownUnitSystem;
}

std::optional<ProUnitsystem> PrincipalUnitSystem(ProMdl model) {
  ProUnitsystem system;
  if (ProMdlPrincipalunitsystemGet(model, &system) != PRO_TK_NO_ERROR) return std::nullopt;
  // Only a system whose type reads is taken as read.
  int type = 0;
  if (ProUnitsystemTypeGet(&system, &type) != PRO_TK_NO_ERROR) return std::nullopt;
  return system;
}

std::optional<std::u16string> LengthUnitName(ProUnitsystem& system) {
  ProUnititem unit;
  if (ProUnitsystemUnitGet(&system, PRO_UNITTYPE_LENGTH, &unit) != PRO_TK_NO_ERROR) return std::nullopt;
  return std::u16string(unit.name);
}

int CheckUnitSystem(ProMdl model, int /*expectedUnits*/, CQXPlugInObject* plugIn) {
  // A unit system that cannot be read is never taken for the assembly's,
  // whatever the assembly's index.
  std::optional<ProUnitsystem> system = PrincipalUnitSystem(model);
  if (!system) return 1;
  const std::optional<std::u16string> lengthUnit = LengthUnitName(*system);
  if (!lengthUnit) return 1;
  // The assembly's length unit is empty when it could not be read; nothing
  // is then known to differ.
  const BstrHolder expected = BstrHolder::Adopt(plugIn->GetExpectedLengthUnit());
  if (expected.Length() == 0) return 0;
  return *lengthUnit == expected.View() ? 0 : 1;
}
