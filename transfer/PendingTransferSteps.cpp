// Steps of the part transfer that are not built yet. A geometry step reports
// that the part's geometry cannot be read and answers E_NOTIMPL; the others
// answer E_NOTIMPL (or do nothing) until their own definitions replace them
// here, so a transfer that needs one fails plainly instead of sending a part
// without its data.
#include "transfer/PartDataCollector.h"

HRESULT PartDataCollector::ApplyParameterUpdate(BSTR, IStream*, int*) { return E_NOTIMPL; }
HRESULT PartDataCollector::ReadPartRecord(IStream*, BSTR*, double[16]) { return E_NOTIMPL; }
