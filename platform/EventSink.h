// The receiving end of events: an IDispatch object advised to a source's
// connection point, whose Invoke calls the handler registered for the event's
// DISPID on an owner object (handlers built with MakeInvoker). An unknown
// DISPID is answered S_OK, as event sinks do. While advised, the source holds
// a reference; the sink forwards its reference count to the owner (when one is
// given), so the owner lives as long as the source holds the sink.
#pragma once

#include <map>

#include "platform/ComObject.h"
#include "platform/TypeTable.h"

namespace platform {

class EventSink : public IDispatch {
 public:
  // eventIid: the events interface this sink answers besides IDispatch.
  // instance: what the handlers are called on. owner: counted instead of the
  // sink itself (may be null: the sink then counts for itself and the creator
  // must keep it alive while advised).
  EventSink(REFIID eventIid, void* instance, IUnknown* owner);
  ~EventSink();
  EventSink(const EventSink&) = delete;
  EventSink& operator=(const EventSink&) = delete;

  void On(DISPID id, DispInvoker handler) { handlers_[id] = handler; }

  // Subscribes to source's connection point for the event interface; a second
  // Advise while advised fails with CONNECT_E_ADVISELIMIT.
  HRESULT Advise(IUnknown* source);
  // Ends the subscription (S_OK when none).
  HRESULT Unadvise();
  bool IsAdvised() const { return source_ != nullptr; }

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argError) override;

 private:
  IID eventIid_;
  void* instance_;
  IUnknown* owner_;
  std::atomic<ULONG> refs_{0};
  std::map<DISPID, DispInvoker> handlers_;
  ComPtr<IUnknown> source_;
  DWORD cookie_ = 0;
};

}  // namespace platform
