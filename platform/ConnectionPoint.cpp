/*
 * Implements connection points: a sink list guarded by a mutex, a table of points per container,
 * and enumerators over snapshots of connections or points. Advise queries the sink for the point's
 * interface and stores that IDispatch under a new cookie. Fire copies the sinks under the lock and
 * invokes them outside it. Items handed out by FindConnectionPoint, an enumerator or Clone each
 * carry a reference the receiver must release.
 */
#include "platform/ConnectionPoint.h"

#include <algorithm>

namespace platform {
namespace {

// Enumerates a fixed list of items (connections or connection points).
template <class Iface, class Item, class Copy>
class ListEnumerator : public ComObject<ListEnumerator<Iface, Item, Copy>, Iface> {
 public:
  // Takes ownership of one reference per item; the destructor drops them.
  explicit ListEnumerator(std::vector<Item> items) : items_(std::move(items)) {}

  HRESULT Next(ULONG count, Item* out, ULONG* fetched) override {
    if (fetched) *fetched = 0;
    if (!out) return E_POINTER;
    ULONG n = 0;
    // Each item copied out gets an AddRef through Copy. With 3 items and next_ at 2, Next(2)
    // fetches 1 and returns S_FALSE.
    for (; n < count && next_ < items_.size(); ++n, ++next_) out[n] = Copy()(items_[next_]);
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    // next_ never passes the size, so left cannot go below 0. With 5 items and next_ at 3, Skip(4)
    // moves to the end and returns S_FALSE.
    const std::size_t left = items_.size() - next_;
    next_ += std::min<std::size_t>(count, left);
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    next_ = 0;
    return S_OK;
  }
  HRESULT Clone(Iface** clone) override {
    if (!clone) return E_POINTER;
    std::vector<Item> copies;
    for (const Item& i : items_) copies.push_back(Copy()(i));
    auto copy = MakeComObject<ListEnumerator>(std::move(copies));
    if (!copy) return E_OUTOFMEMORY;
    // The clone starts at the same position as this enumerator.
    copy->next_ = next_;
    *clone = copy.Detach();
    return S_OK;
  }
  ~ListEnumerator() override {
    for (Item& i : items_) Drop(i);
  }

 private:
  static void Drop(CONNECTDATA& c) {
    if (c.pUnk) c.pUnk->Release();
  }
  static void Drop(IConnectionPoint*& p) {
    if (p) p->Release();
  }
  std::vector<Item> items_;
  std::size_t next_ = 0;
};

// Items handed out carry their own reference.
struct CopyConnection {
  CONNECTDATA operator()(const CONNECTDATA& c) const {
    if (c.pUnk) c.pUnk->AddRef();
    return c;
  }
};
struct CopyPoint {
  IConnectionPoint* operator()(IConnectionPoint* p) const {
    if (p) p->AddRef();
    return p;
  }
};

using ConnectionEnumerator = ListEnumerator<IEnumConnections, CONNECTDATA, CopyConnection>;
using PointEnumerator = ListEnumerator<IEnumConnectionPoints, IConnectionPoint*, CopyPoint>;

}  // namespace

HRESULT ConnectionPoint::GetConnectionInterface(IID* iid) {
  if (!iid) return E_POINTER;
  *iid = iid_;
  return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
  if (!container) return E_POINTER;
  *container = container_;
  // *container is set before the check, so a point without a container leaves it null.
  if (!container_) return E_UNEXPECTED;
  container_->AddRef();
  return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
  if (!cookie) return E_POINTER;
  *cookie = 0;
  if (!sink) return E_POINTER;
  // The events interface is a dispatch interface: what answers it is an IDispatch.
  IDispatch* dispatch = nullptr;
  // A failing or a null answer both refuse the connection.
  if (FAILED(sink->QueryInterface(iid_, reinterpret_cast<void**>(&dispatch))) || !dispatch)
    return CONNECT_E_CANNOTCONNECT;
  std::lock_guard lock(mutex_);
  // Adopt keeps the reference QueryInterface gave, so no AddRef is added. Cookies count up from 1,
  // one per successful Advise.
  connections_.push_back({nextCookie_, ComPtr<IDispatch>::Adopt(dispatch)});
  *cookie = nextCookie_++;
  return S_OK;
}

HRESULT ConnectionPoint::Unadvise(DWORD cookie) {
  ComPtr<IDispatch> dropped;  // released after the lock
  {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(connections_.begin(), connections_.end(),
                           [cookie](const Connection& c) { return c.cookie == cookie; });
    if (it == connections_.end()) return CONNECT_E_NOCONNECTION;
    dropped = std::move(it->sink);
    connections_.erase(it);
  }
  return S_OK;
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** connections) {
  if (!connections) return E_POINTER;
  std::vector<CONNECTDATA> items;
  {
    std::lock_guard lock(mutex_);
    for (const Connection& c : connections_) {
      // The enumerator owns these references and releases them when it is destroyed.
      c.sink->AddRef();
      items.push_back({c.sink.Get(), c.cookie});
    }
  }
  auto e = MakeComObject<ConnectionEnumerator>(std::move(items));
  if (!e) return E_OUTOFMEMORY;
  *connections = e.Detach();
  return S_OK;
}

HRESULT ConnectionPoint::Fire(DISPID id, const std::vector<VariantHolder>& args) {
  std::vector<ComPtr<IDispatch>> sinks;
  {
    std::lock_guard lock(mutex_);
    // Copying the counted pointers keeps each sink alive through its call even if it unadvises
    // meanwhile, and the lock is not held while sinks run.
    for (const Connection& c : connections_) sinks.push_back(c.sink);
  }
  // Arguments go last first; the sinks get copies they may change.
  std::vector<VariantHolder> reversed(args.rbegin(), args.rend());
  HRESULT result = S_OK;
  for (const auto& sink : sinks) {
    // rgvarg is null when there are no arguments, and no named arguments are passed.
    DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    VariantHolder ignored;
    const HRESULT hr = sink->Invoke(id, GUID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &ignored, nullptr,
                                    nullptr);
    // A later failure overwrites an earlier one; a success does not reset it.
    if (FAILED(hr)) result = hr;
  }
  return result;
}

std::size_t ConnectionPoint::SinkCount() const {
  std::lock_guard lock(mutex_);
  return connections_.size();
}

void ConnectionPoint::UnadviseAll() {
  std::vector<Connection> dropped;
  // dropped is declared before the lock, so it is destroyed after the lock is released and the
  // sinks' Release runs unlocked.
  std::lock_guard lock(mutex_);
  dropped.swap(connections_);
}

ConnectionPointTable::~ConnectionPointTable() {
  // Sinks are dropped even when outside code still holds a point, so no sink stays referenced
  // after the container goes.
  for (auto& p : points_) p->UnadviseAll();
}

ConnectionPoint& ConnectionPointTable::Add(REFIID iid) {
  if (ConnectionPoint* found = Find(iid)) return *found;
  // The table's counted pointer keeps the point alive, so the returned reference stays valid while
  // the table lives.
  ComPtr<ConnectionPoint> point(new ConnectionPoint(iid, container_));
  points_.push_back(point);
  return *point;
}

ConnectionPoint* ConnectionPointTable::Find(REFIID iid) const {
  // Linear search comparing each point's interface id.
  for (const auto& p : points_) {
    IID own;
    p->GetConnectionInterface(&own);
    if (own == iid) return p.Get();
  }
  return nullptr;
}

HRESULT ConnectionPointTable::FindConnectionPoint(REFIID iid, IConnectionPoint** point) const {
  if (!point) return E_POINTER;
  *point = Find(iid);
  if (!*point) return CONNECT_E_NOCONNECTION;
  (*point)->AddRef();
  return S_OK;
}

HRESULT ConnectionPointTable::EnumConnectionPoints(IEnumConnectionPoints** points) const {
  if (!points) return E_POINTER;
  std::vector<IConnectionPoint*> items;
  for (const auto& p : points_) {
    p->AddRef();
    items.push_back(p.Get());
  }
  auto e = MakeComObject<PointEnumerator>(std::move(items));
  if (!e) return E_OUTOFMEMORY;
  *points = e.Detach();
  return S_OK;
}

HRESULT AdviseSink(IUnknown* source, IUnknown* sink, REFIID iid, DWORD* cookie) {
  if (!source || !sink || !cookie) return E_POINTER;
  *cookie = 0;
  ComPtr<IConnectionPointContainer> container;
  HRESULT hr = source->QueryInterface(IID_IConnectionPointContainer, container.PutVoid());
  if (FAILED(hr)) return hr;
  ComPtr<IConnectionPoint> point;
  hr = container->FindConnectionPoint(iid, point.Put());
  if (FAILED(hr)) return hr;
  // The counted pointers release the container and the point on return; only the sink's connection
  // remains.
  return point->Advise(sink, cookie);
}

HRESULT UnadviseSink(IUnknown* source, REFIID iid, DWORD cookie) {
  if (!source) return E_POINTER;
  ComPtr<IConnectionPointContainer> container;
  HRESULT hr = source->QueryInterface(IID_IConnectionPointContainer, container.PutVoid());
  if (FAILED(hr)) return hr;
  ComPtr<IConnectionPoint> point;
  hr = container->FindConnectionPoint(iid, point.Put());
  if (FAILED(hr)) return hr;
  return point->Unadvise(cookie);
}

}  // namespace platform
