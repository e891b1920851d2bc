// Per-component steps of an update that are not built yet. Until their own
// definitions replace these, every component counts as changed (its part is
// read again) and, in a selective update, as selected.
#include "model/ComponentPart.h"
#include "plugin/CQXPlugInObject.h"

HRESULT SmartUpdateComponent(ProMdl model, std::u16string_view, std::u16string_view name,
                             ComponentWalkRecord& record, std::u16string_view, double, const double[16],
                             const MassProperties& massProperties, HostPart** part) {
  return TransferPart(model, name, record.collector, record.hostModel.Get(), record.plugIn, record.hostPart.Get(),
                      part, 0, massProperties);
}

int HandleUnselectedComponent(std::u16string_view, ComponentWalkRecord&, int, HostPart** part) {
  if (part) *part = nullptr;
  return 0;
}
