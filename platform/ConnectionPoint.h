// Connection points: an object that fires events offers, per outgoing
// (dispatch) interface, a connection point to which sinks are advised; firing
// calls IDispatch::Invoke on every advised sink.
#pragma once

#include <mutex>
#include <vector>

#include "platform/ComObject.h"
#include "platform/VariantHolder.h"

struct IConnectionPointContainer;

struct CONNECTDATA {
  IUnknown* pUnk;
  DWORD dwCookie;
};

struct IEnumConnections : IUnknown {
  virtual HRESULT Next(ULONG count, CONNECTDATA* items, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumConnections** clone) = 0;

 protected:
  ~IEnumConnections() = default;
};
QX_DECLARE_IID(IEnumConnections, 0xB196B287, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);

struct IConnectionPoint : IUnknown {
  virtual HRESULT GetConnectionInterface(IID* iid) = 0;
  virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) = 0;
  // CONNECT_E_CANNOTCONNECT when the sink does not answer the interface.
  virtual HRESULT Advise(IUnknown* sink, DWORD* cookie) = 0;
  // CONNECT_E_NOCONNECTION for an unknown cookie.
  virtual HRESULT Unadvise(DWORD cookie) = 0;
  virtual HRESULT EnumConnections(IEnumConnections** connections) = 0;

 protected:
  ~IConnectionPoint() = default;
};
QX_DECLARE_IID(IConnectionPoint, 0xB196B286, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);

struct IEnumConnectionPoints : IUnknown {
  virtual HRESULT Next(ULONG count, IConnectionPoint** items, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumConnectionPoints** clone) = 0;

 protected:
  ~IEnumConnectionPoints() = default;
};
QX_DECLARE_IID(IEnumConnectionPoints, 0xB196B285, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);

struct IConnectionPointContainer : IUnknown {
  virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) = 0;
  // CONNECT_E_NOCONNECTION when the object fires no such interface.
  virtual HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) = 0;

 protected:
  ~IConnectionPointContainer() = default;
};
QX_DECLARE_IID(IConnectionPointContainer, 0xB196B284, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D,
               0x07);

namespace platform {

// One connection point. Its container (the firing object) owns it and passes
// itself for GetConnectionPointContainer; the point keeps no reference on the
// container, so the container must outlive every use of the point.
class ConnectionPoint : public ComObject<ConnectionPoint, IConnectionPoint> {
 public:
  ConnectionPoint(REFIID iid, IConnectionPointContainer* container) : iid_(iid), container_(container) {}

  HRESULT GetConnectionInterface(IID* iid) override;
  HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
  HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
  HRESULT Unadvise(DWORD cookie) override;
  HRESULT EnumConnections(IEnumConnections** connections) override;

  // Calls Invoke(id, DISPATCH_METHOD) with args (in declared order) on every
  // sink advised when the call starts; a sink may unadvise during the call.
  // Returns S_OK, or the last failure a sink returned.
  HRESULT Fire(DISPID id, const std::vector<VariantHolder>& args = {});
  std::size_t SinkCount() const;
  // Drops every sink (the container's end).
  void UnadviseAll();

 private:
  struct Connection {
    DWORD cookie;
    ComPtr<IDispatch> sink;
  };
  IID iid_;
  IConnectionPointContainer* container_;
  mutable std::mutex mutex_;
  std::vector<Connection> connections_;
  DWORD nextCookie_ = 1;
};

// The connection points of one container: FindConnectionPoint and
// EnumConnectionPoints of the container forward here.
class ConnectionPointTable {
 public:
  explicit ConnectionPointTable(IConnectionPointContainer* container) : container_(container) {}
  ~ConnectionPointTable();
  ConnectionPointTable(const ConnectionPointTable&) = delete;
  ConnectionPointTable& operator=(const ConnectionPointTable&) = delete;

  // Adds a point for iid (once) and returns it.
  ConnectionPoint& Add(REFIID iid);
  // The point for iid, or null.
  ConnectionPoint* Find(REFIID iid) const;

  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) const;
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) const;

 private:
  IConnectionPointContainer* container_;
  std::vector<ComPtr<ConnectionPoint>> points_;
};

// Subscribes sink to the source object's connection point for iid
// (QueryInterface for IConnectionPointContainer, FindConnectionPoint, Advise).
HRESULT AdviseSink(IUnknown* source, IUnknown* sink, REFIID iid, DWORD* cookie);
HRESULT UnadviseSink(IUnknown* source, REFIID iid, DWORD cookie);

}  // namespace platform
