#include "platform/EventSink.h"

namespace platform {
EventSink::EventSink(REFIID eventIid, void* instance, IUnknown* owner)
    : eventIid_(eventIid), instance_(instance), owner_(owner) {}
EventSink::~EventSink() = default;
HRESULT EventSink::Advise(IUnknown*) { return E_NOTIMPL; }
HRESULT EventSink::Unadvise() { return S_OK; }
HRESULT EventSink::QueryInterface(REFIID, void** ppv) {
  if (ppv) *ppv = nullptr;
  return E_NOINTERFACE;
}
ULONG EventSink::AddRef() { return ++refs_; }
ULONG EventSink::Release() { return --refs_; }
HRESULT EventSink::GetTypeInfoCount(UINT*) { return E_NOTIMPL; }
HRESULT EventSink::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
HRESULT EventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
HRESULT EventSink::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) { return E_NOTIMPL; }
}  // namespace platform
