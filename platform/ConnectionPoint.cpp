#include "platform/ConnectionPoint.h"

namespace platform {
HRESULT ConnectionPoint::GetConnectionInterface(IID*) { return E_NOTIMPL; }
HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer**) { return E_NOTIMPL; }
HRESULT ConnectionPoint::Advise(IUnknown*, DWORD*) { return E_NOTIMPL; }
HRESULT ConnectionPoint::Unadvise(DWORD) { return E_NOTIMPL; }
HRESULT ConnectionPoint::EnumConnections(IEnumConnections**) { return E_NOTIMPL; }
HRESULT ConnectionPoint::Fire(DISPID, const std::vector<VariantHolder>&) { return E_NOTIMPL; }
std::size_t ConnectionPoint::SinkCount() const { return 0; }
void ConnectionPoint::UnadviseAll() {}
ConnectionPointTable::~ConnectionPointTable() = default;
ConnectionPoint& ConnectionPointTable::Add(REFIID iid) {
  points_.push_back(MakeComObject<ConnectionPoint>(iid, container_));
  return *points_.back();
}
ConnectionPoint* ConnectionPointTable::Find(REFIID) const { return nullptr; }
HRESULT ConnectionPointTable::FindConnectionPoint(REFIID, IConnectionPoint**) const { return E_NOTIMPL; }
HRESULT ConnectionPointTable::EnumConnectionPoints(IEnumConnectionPoints**) const { return E_NOTIMPL; }
HRESULT AdviseSink(IUnknown*, IUnknown*, REFIID, DWORD*) { return E_NOTIMPL; }
HRESULT UnadviseSink(IUnknown*, REFIID, DWORD) { return E_NOTIMPL; }
}  // namespace platform
