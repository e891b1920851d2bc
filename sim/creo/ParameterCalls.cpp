// The TOOLKIT's parameter calls, answered from the session.
#include <cmath>
#include <limits>
#include <vector>

#include "creo/Parameters.h"
#include "sim/creo/ItemLookup.h"
#include "sim/creo/Session.h"
#include "sim/creo/Text.h"
#include "sim/creo/Visit.h"

using sim::Injected;
using sim::Model;

namespace {

// These five value tags are the only ones the session accepts. Any other tag is bad input in every
// call that checks it.
bool KnownType(int type) {
  return type == PRO_PARAM_DOUBLE || type == PRO_PARAM_STRING || type == PRO_PARAM_INTEGER ||
         type == PRO_PARAM_BOOLEAN || type == PRO_PARAM_NOTE_ID;
}

// The CAD program holds no number that is not finite.
bool Holdable(const ProParamvalue& value) {
  return KnownType(value.type) && (value.type != PRO_PARAM_DOUBLE || std::isfinite(value.doubleValue));
}

// A handle carries a copy of the parameter's name and its owner item, not a pointer into the list.
// Later calls find the parameter again through that name.
ProParameter Handle(const sim::Parameter& parameter, const ProModelitem& owner) {
  ProParameter p;
  sim::CopyName(p.name, parameter.name);
  p.owner = owner;
  return p;
}

}  // namespace

ProError ProParameterVisit(ProModelitem* owner, ProParameterFilter filter, ProParameterAction action, void* data) {
  // Every call first asks Injected for a status under its own function name. It returns any
  // nonzero status before looking at its arguments.
  if (ProError status = Injected(__func__)) return status;
  sim::ParameterList* list = sim::ParametersOf(owner);
  // An owner that yields no parameter list is bad input.
  if (!list) return PRO_TK_BAD_INPUTS;
  std::vector<ProParameter> parameters;
  // Handles for all parameters are built in creation order before VisitItems runs the action over
  // them.
  for (const auto& p : list->Items()) parameters.push_back(Handle(p, *owner));
  return sim::VisitItems(std::move(parameters), action, filter, data);
}

ProError ProParameterInit(ProModelitem* owner, const char16_t* name, ProParameter* parameter) {
  if (ProError status = Injected(__func__)) return status;
  sim::ParameterList* list = sim::ParametersOf(owner);
  if (!list || !name || !parameter) return PRO_TK_BAD_INPUTS;
  // The look-up ignores the case of A to Z, so "mass" finds a parameter named "MASS".
  const sim::Parameter* p = list->Find(name);
  if (!p) return PRO_TK_E_NOT_FOUND;
  *parameter = Handle(*p, *owner);
  return PRO_TK_NO_ERROR;
}

ProError ProParameterCreate(ProModelitem* owner, const char16_t* name, const ProParamvalue* value,
                            ProParameter* parameter) {
  if (ProError status = Injected(__func__)) return status;
  Model* model = nullptr;
  sim::ParameterList* list = sim::ParametersOf(owner, &model);
  // The value is checked before the name's presence. So a non-finite or unknown-typed value is bad
  // input even when the name already exists.
  if (!list || !name || !value || !parameter || !Holdable(*value)) return PRO_TK_BAD_INPUTS;
  if (list->Find(name)) return PRO_TK_E_FOUND;
  const sim::Parameter* p = list->Add(name, *value);
  // The name is known to be new and the value holdable by this point. So a null from Add here
  // means an empty name or one too long for a ProName.
  if (!p) return PRO_TK_BAD_INPUTS;
  // The model is marked changed only after the edit succeeded; the same holds in Delete and
  // ValueSet.
  model->Touch();
  *parameter = Handle(*p, *owner);
  return PRO_TK_NO_ERROR;
}

ProError ProParameterDelete(ProParameter* parameter) {
  if (ProError status = Injected(__func__)) return status;
  Model* model = nullptr;
  sim::ParameterList* list = parameter ? sim::ParametersOf(&parameter->owner, &model) : nullptr;
  if (!list) return PRO_TK_BAD_INPUTS;
  // Removal goes by the handle's copied name, so it still works after earlier removals have
  // shifted places.
  if (!list->Remove(parameter->name)) return PRO_TK_E_NOT_FOUND;
  model->Touch();
  return PRO_TK_NO_ERROR;
}

ProError ProParameterValueGet(ProParameter* parameter, ProParamvalue* value) {
  if (ProError status = Injected(__func__)) return status;
  const sim::Parameter* p = sim::ParameterOf(parameter);
  if (!p || !value) return PRO_TK_BAD_INPUTS;
  *value = p->value;
  return PRO_TK_NO_ERROR;
}

ProError ProParameterValueSet(ProParameter* parameter, const ProParamvalue* value) {
  if (ProError status = Injected(__func__)) return status;
  Model* model = nullptr;
  sim::Parameter* p = sim::ParameterOf(parameter, &model);
  if (!p || !value) return PRO_TK_BAD_INPUTS;
  // The CAD program keeps a parameter's type and refuses a locked one.
  if (value->type != p->value.type || !Holdable(*value)) return PRO_TK_BAD_INPUTS;
  // Type and finiteness are checked before the lock. So a wrong value for a locked parameter gives
  // bad input, not PRO_TK_CANT_MODIFY.
  if (p->locked) return PRO_TK_CANT_MODIFY;
  p->value = *value;
  model->Touch();
  return PRO_TK_NO_ERROR;
}

ProError ProParameterDriverGet(ProParameter* parameter, int* driver) {
  if (ProError status = Injected(__func__)) return status;
  const sim::Parameter* p = sim::ParameterOf(parameter);
  if (!p || !driver) return PRO_TK_BAD_INPUTS;
  *driver = p->driver;
  return PRO_TK_NO_ERROR;
}

ProError ProParameterLockstatusGet(ProParameter* parameter, int* lockStatus) {
  if (ProError status = Injected(__func__)) return status;
  const sim::Parameter* p = sim::ParameterOf(parameter);
  if (!p || !lockStatus) return PRO_TK_BAD_INPUTS;
  *lockStatus = p->locked ? 1 : 0;
  return PRO_TK_NO_ERROR;
}

ProError TkParamValueTypeGet(const ProParamvalue* value, int* type) {
  if (ProError status = Injected(__func__)) return status;
  if (!value || !type || !KnownType(value->type)) return PRO_TK_BAD_INPUTS;
  *type = value->type;
  return PRO_TK_NO_ERROR;
}

// Reads a value both as a number and as an integer. Either output pointer may be null, and that
// output is then skipped.
ProError TkParamValueGet(const ProParamvalue* value, double* doubleValue, int* intValue) {
  if (ProError status = Injected(__func__)) return status;
  if (!value || !KnownType(value->type)) return PRO_TK_BAD_INPUTS;
  double number = 0;
  int integer = 0;
  // Example: integer 7 gives 7.0 and 7, true gives 1.0 and 1, double 2.5 gives 2.5 and 0, and
  // strings and note ids give 0 and 0.
  switch (value->type) {
    case PRO_PARAM_DOUBLE:
      number = value->doubleValue;
      break;
    case PRO_PARAM_INTEGER:
      integer = value->intValue;
      number = integer;
      break;
    case PRO_PARAM_BOOLEAN:
      integer = value->boolValue ? 1 : 0;
      number = integer;
      break;
    default:
      break;
  }
  if (doubleValue) *doubleValue = number;
  if (intValue) *intValue = integer;
  return PRO_TK_NO_ERROR;
}

// Only double and integer targets are accepted. Any other type, or a non-finite number, returns
// bad input and leaves the value untouched.
ProError TkParamValueSet(ProParamvalue* value, double number, int type) {
  if (ProError status = Injected(__func__)) return status;
  if (!value || !std::isfinite(number)) return PRO_TK_BAD_INPUTS;
  if (type == PRO_PARAM_DOUBLE) {
    *value = ProParamvalue{};
    value->type = PRO_PARAM_DOUBLE;
    value->doubleValue = number;
    return PRO_TK_NO_ERROR;
  }
  if (type == PRO_PARAM_INTEGER) {
    // A value outside the integer range can't become an integer.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
      return PRO_TK_BAD_INPUTS;
    *value = ProParamvalue{};
    value->type = PRO_PARAM_INTEGER;
    // The cast truncates toward zero, so 2.9 becomes 2 and -2.9 becomes -2. The range check above
    // keeps the result inside int.
    value->intValue = static_cast<int>(number);
    return PRO_TK_NO_ERROR;
  }
  return PRO_TK_BAD_INPUTS;
}
