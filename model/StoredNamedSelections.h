// Named selections kept in a model's parameters: the parameter visit action
// that collects them into the plug-in object's stored selections.
#pragma once

#include "creo/Toolkit.h"

ProError NamedSelectionParameterVisitAction(ProParameter* parameter, ProError status, void* plugIn);
