// Model-data steps of the transfer road that are not built yet. Each does
// nothing until its own definition replaces it here.
#include "model/StoredNamedSelections.h"

ProError NamedSelectionParameterVisitAction(ProParameter*, ProError, void*) { return PRO_TK_NO_ERROR; }
