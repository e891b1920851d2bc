// The assembly driver is not built yet: an assembly transfer fails plainly
// (E_NOTIMPL) until its own definition replaces these.
#include "plugin/CQXPlugInObject.h"

HRESULT CQXPlugInObject::CountComponents() { return E_NOTIMPL; }
HRESULT CQXPlugInObject::ProcessAssembly() { return E_NOTIMPL; }
void CQXPlugInObject::ClearComponentRecords() { m_componentRecords.clear(); }
