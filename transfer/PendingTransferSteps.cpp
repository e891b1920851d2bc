// Steps of the part transfer that are not built yet. A geometry step reports
// that the part's geometry cannot be read and answers E_NOTIMPL; the others
// answer E_NOTIMPL (or do nothing) until their own definitions replace them
// here, so a transfer that needs one fails plainly instead of sending a part
// without its data.
#include "transfer/PartDataCollector.h"

HRESULT PartDataCollector::ApplyParameterUpdate(BSTR, IStream*, int*) { return E_NOTIMPL; }
HRESULT PartDataCollector::ReadPartRecord(IStream*, BSTR*, double[16]) { return E_NOTIMPL; }
int PartDataCollector::CollectLayers() { return 0; }
HRESULT PartDataCollector::WriteNamedSelections(HostPart*) { return E_NOTIMPL; }
// Named selections: no item carries a name, and layers add none.
bool PartDataCollector::AssignNamedSelections(std::uint32_t, std::int32_t, std::int32_t) { return false; }
ProError PartDataCollector::VisitLayers(ProMdl) { return PRO_TK_NO_ERROR; }
