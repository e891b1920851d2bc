// Steps of the part transfer that are not built yet. Each answers E_NOTIMPL
// (or does nothing) until its own definition replaces it here, so a transfer
// that needs one fails plainly instead of sending a part without its data.
#include "transfer/PartDataCollector.h"

HRESULT PartDataCollector::TransferPartBodies(HostGeometryBuilder*, int, int) { return E_NOTIMPL; }
HRESULT PartDataCollector::TransferFacetedSurfaces(HostGeometryBuilder*, int, int, int) { return E_NOTIMPL; }
HRESULT PartDataCollector::TransferFacetedPart(HostGeometryBuilder*, int, int, int) { return E_NOTIMPL; }
HRESULT PartDataCollector::ApplyParameterUpdate(BSTR, IStream*, int*) { return E_NOTIMPL; }
HRESULT PartDataCollector::ReadPartRecord(IStream*, BSTR*, double[16]) { return E_NOTIMPL; }
int PartDataCollector::CollectLayers() { return 0; }
HRESULT PartDataCollector::WriteNamedSelections(HostPart*) { return E_NOTIMPL; }
