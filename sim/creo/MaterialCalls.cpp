// The TOOLKIT's material and unit calls, answered from the session.
#include <string>

#include "creo/Materials.h"
#include "platform/TextConversion.h"
#include "creo/Units.h"
#include "sim/creo/ItemLookup.h"
#include "sim/creo/Session.h"
#include "sim/creo/Text.h"

using sim::Injected;
using sim::Model;

ProError ProPartMaterialNameGet(ProSolid part, ProName name) {
  if (ProError status = Injected(__func__)) return status;
  Model* model = sim::ModelOf(part);
  if (!model || !name) return PRO_TK_BAD_INPUTS;
  // The current material is only a name; it is copied even when it names no material of the part.
  const auto& current = model->CurrentMaterial();
  if (!current) return PRO_TK_E_NOT_FOUND;
  // When CopyText reports failure, the call answers bad inputs rather than a cut name.
  return sim::CopyText(name, PRO_NAME_SIZE, *current) ? PRO_TK_NO_ERROR : PRO_TK_BAD_INPUTS;
}

ProError ProPartMaterialdataGet(ProSolid part, const char16_t* name, ProMaterialdata* data) {
  if (ProError status = Injected(__func__)) return status;
  Model* model = sim::ModelOf(part);
  if (!model || !name || !data) return PRO_TK_BAD_INPUTS;
  // The name is compared exactly, not through the SameName comparison that layers and features
  // use.
  const sim::Material* material = model->FindMaterial(std::u16string_view(name));
  if (!material) return PRO_TK_E_NOT_FOUND;
  *data = ProMaterialdata{};
  sim::CopyName(data->name, material->name);
  return PRO_TK_NO_ERROR;
}

ProError ProMaterialPropertyGet(ProModelitem* material, int property, ProParamvalue* value, ProUnititem* unit) {
  if (ProError status = Injected(__func__)) return status;
  Model* model = material ? sim::ModelOf(material->owner) : nullptr;
  // The item must be of type PRO_ITEM_MATERIAL and owned by a live model; the material is then
  // found by its id in that model.
  if (!model || material->type != PRO_ITEM_MATERIAL || !value || !unit) return PRO_TK_BAD_INPUTS;
  const sim::Material* m = model->FindMaterial(material->id);
  // An id that names no material counts as bad input, while a property the material lacks is
  // answered as not found.
  if (!m) return PRO_TK_BAD_INPUTS;
  auto it = m->properties.find(property);
  if (it == m->properties.end()) return PRO_TK_E_NOT_FOUND;
  *value = ProParamvalue{};
  value->type = it->second.type;
  // The stored double is given in the property's declared type: 0.27 declared integer gives 0, and
  // declared string gives std::to_string's text, "0.270000".
  switch (it->second.type) {
    case PRO_PARAM_INTEGER:
      value->intValue = static_cast<int>(it->second.value);
      break;
    case PRO_PARAM_STRING:
      sim::CopyText(value->stringValue, PRO_LINE_SIZE, platform::ToUtf16(std::to_string(it->second.value)));
      break;
    // Any other declared type, PRO_PARAM_DOUBLE among them, gives the double itself.
    default:
      value->doubleValue = it->second.value;
      break;
  }
  *unit = ProUnititem{};
  unit->owner = material->owner;
  // The unit item's name is the unit expression text itself, so ProUnitExpressionGet reads it back
  // from the item alone; an empty unit leaves the name empty.
  sim::CopyName(unit->name, it->second.unit);
  return PRO_TK_NO_ERROR;
}

ProError ProUnitExpressionGet(ProUnititem* unit, ProLine expression) {
  if (ProError status = Injected(__func__)) return status;
  // The owner must still be live, though the expression itself comes from the unit item's name.
  if (!unit || !expression || !sim::ModelOf(unit->owner)) return PRO_TK_BAD_INPUTS;
  // A property without a unit gives a unit item without an expression.
  if (unit->name[0] == 0) return PRO_TK_E_NOT_FOUND;
  return sim::CopyText(expression, PRO_LINE_SIZE, unit->name) ? PRO_TK_NO_ERROR : PRO_TK_BAD_INPUTS;
}

ProError ProMdlPrincipalunitsystemGet(ProMdl mdl, ProUnitsystem* system) {
  if (ProError status = Injected(__func__)) return status;
  Model* model = sim::ModelOf(mdl);
  if (!model || !system) return PRO_TK_BAD_INPUTS;
  // A model whose units were reset or never set answers not found.
  if (!model->Units()) return PRO_TK_E_NOT_FOUND;
  *system = ProUnitsystem{};
  system->owner = mdl;
  return sim::CopyName(system->name, model->Units()->name) ? PRO_TK_NO_ERROR : PRO_TK_BAD_INPUTS;
}

namespace {

// The unit system a ProUnitsystem names: its owner's principal one.
const sim::UnitSystem* UnitsOf(const ProUnitsystem* system) {
  Model* model = system ? sim::ModelOf(system->owner) : nullptr;
  // The handle counts only when its name matches the owner's principal system; any other name
  // gives null.
  if (!model || !model->Units() || model->Units()->name != sim::View(system->name)) return nullptr;
  return &*model->Units();
}

}  // namespace

ProError ProUnitsystemTypeGet(ProUnitsystem* system, int* type) {
  if (ProError status = Injected(__func__)) return status;
  const sim::UnitSystem* units = UnitsOf(system);
  if (!units || !type) return PRO_TK_BAD_INPUTS;
  *type = units->type;
  return PRO_TK_NO_ERROR;
}

ProError ProUnitsystemUnitGet(ProUnitsystem* system, int unitType, ProUnititem* unit) {
  if (ProError status = Injected(__func__)) return status;
  const sim::UnitSystem* units = UnitsOf(system);
  // Only the length unit can be asked for; every other unit type is bad input.
  if (!units || !unit || unitType != PRO_UNITTYPE_LENGTH) return PRO_TK_BAD_INPUTS;
  *unit = ProUnititem{};
  unit->owner = system->owner;
  // The length unit's name travels as the unit item's name, as material property units do.
  return sim::CopyName(unit->name, units->lengthUnit) ? PRO_TK_NO_ERROR : PRO_TK_BAD_INPUTS;
}
