// Model-data steps of the transfer road that are not built yet. Each does
// nothing (and answers E_NOTIMPL where it has an HRESULT) until its own
// definition replaces it here.
#include "model/StoredNamedSelections.h"
#include "plugin/CQXPlugInObject.h"

ProError NamedSelectionParameterVisitAction(ProParameter*, ProError, void*) { return PRO_TK_NO_ERROR; }

HRESULT CQXPlugInObject::ReadMaterials(HostPart*) { return E_NOTIMPL; }
