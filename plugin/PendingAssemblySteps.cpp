// Steps of the assembly driver that are not built yet. A refresh of an
// assembly fails plainly (E_NOTIMPL) until its definition replaces this
// one; the record pass of smart update does nothing yet, so no moved part
// is noted and every component's part is read again.
#include "plugin/CQXPlugInObject.h"

HRESULT CQXPlugInObject::RefreshAssembly(ComponentWalkRecord&, int) { return E_NOTIMPL; }
void CQXPlugInObject::RecordComponentTransforms(ComponentWalkRecord&) {}
