// Parameters of models and features, and their values.
#pragma once

#include "creo/Handles.h"

// Parameter value types.
constexpr int PRO_PARAM_DOUBLE = 50;
constexpr int PRO_PARAM_STRING = 51;
constexpr int PRO_PARAM_INTEGER = 52;
constexpr int PRO_PARAM_BOOLEAN = 53;
// A parameter that names a note.
constexpr int PRO_PARAM_NOTE_ID = 54;

// What drives a parameter's value.
constexpr int PRO_PARAM_DRIVER_NONE = 0;
constexpr int PRO_PARAM_DRIVER_RELATION = 1;
constexpr int PRO_PARAM_DRIVER_FUNCTION = 2;

// A parameter value; type says which member holds it.
struct ProParamvalue {
  int type = 0;
  double doubleValue = 0;
  int intValue = 0;
  bool boolValue = false;
  ProLine stringValue{};
};

// A parameter: its name and the item (model or feature) that owns it.
struct ProParameter {
  ProName name{};
  ProModelitem owner;
};

using ProParameterAction = ProError (*)(ProParameter* parameter, ProError status, void* data);
using ProParameterFilter = ProError (*)(ProParameter* parameter, void* data);

// Visits the parameters of a model item (a model or a feature).
ProError ProParameterVisit(ProModelitem* owner, ProParameterFilter filter, ProParameterAction action, void* data);
// Fails when the owner has no parameter of that name.
ProError ProParameterInit(ProModelitem* owner, const char16_t* name, ProParameter* parameter);
// Fails when the name exists already or is refused (longer than a ProName).
ProError ProParameterCreate(ProModelitem* owner, const char16_t* name, const ProParamvalue* value,
                            ProParameter* parameter);
ProError ProParameterDelete(ProParameter* parameter);
ProError ProParameterValueGet(ProParameter* parameter, ProParamvalue* value);
ProError ProParameterValueSet(ProParameter* parameter, const ProParamvalue* value);
// PRO_PARAM_DRIVER_NONE unless a relation or a function drives the value.
ProError ProParameterDriverGet(ProParameter* parameter, int* driver);
// Non-zero when the parameter is locked.
ProError ProParameterLockstatusGet(ProParameter* parameter, int* lockStatus);

// Value records.
ProError TkParamValueTypeGet(const ProParamvalue* value, int* type);
// The numeric value: a double as it is, an integer or a boolean also as a
// double; intValue gets integers and booleans. A text gives 0. Each output
// may be null.
ProError TkParamValueGet(const ProParamvalue* value, double* doubleValue, int* intValue);
// Makes the record a double (PRO_PARAM_DOUBLE) or an integer
// (PRO_PARAM_INTEGER, the value truncated) of the given value.
ProError TkParamValueSet(ProParamvalue* value, double number, int type);
