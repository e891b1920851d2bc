/*
 * Implements an event sink that subscribes to a source through AdviseSink and sends each incoming
 * Invoke to the handler registered under its DISPID. Advise stores the source and cookie only
 * after the subscription succeeds. Unadvise clears them before calling UnadviseSink. Reference
 * counts go to the owner when one was given, otherwise to refs_, which never deletes the sink.
 */
#include "platform/EventSink.h"

#include "platform/ConnectionPoint.h"

namespace platform {

EventSink::EventSink(REFIID eventIid, void* instance, IUnknown* owner)
    : eventIid_(eventIid), instance_(instance), owner_(owner) {}

EventSink::~EventSink() {
  // With an owner, the source's reference keeps the owner alive, so an end
  // while advised cannot happen through counting; without one, let go here.
  if (source_ && !owner_) Unadvise();
}

HRESULT EventSink::Advise(IUnknown* source) {
  if (!source) return E_POINTER;
  if (source_) return CONNECT_E_ADVISELIMIT;
  DWORD cookie = 0;
  const HRESULT hr = AdviseSink(source, static_cast<IDispatch*>(this), eventIid_, &cookie);
  if (FAILED(hr)) return hr;
  source_ = source;
  cookie_ = cookie;
  return S_OK;
}

HRESULT EventSink::Unadvise() {
  if (!source_) return S_OK;
  // Because source_ and cookie_ are cleared before the call, a reentrant Unadvise, or one after a
  // failed UnadviseSink, returns S_OK without trying again.
  ComPtr<IUnknown> source = std::move(source_);
  const DWORD cookie = cookie_;
  cookie_ = 0;
  return UnadviseSink(source.Get(), eventIid_, cookie);
}

HRESULT EventSink::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // All three accepted identities hand out the same IDispatch pointer.
  if (riid != IID_IUnknown && riid != IID_IDispatch && riid != eventIid_) return E_NOINTERFACE;
  *ppv = static_cast<IDispatch*>(this);
  AddRef();
  return S_OK;
}

ULONG EventSink::AddRef() { return owner_ ? owner_->AddRef() : ++refs_; }
// A count reaching zero here does not delete the sink; its lifetime stays with its creator.
ULONG EventSink::Release() { return owner_ ? owner_->Release() : --refs_; }

HRESULT EventSink::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT EventSink::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT EventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT EventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                          UINT* argError) {
  const auto it = handlers_.find(id);
  if (it == handlers_.end()) return S_OK;
  HRESULT hr;
  try {
    hr = it->second(instance_, params, result, argError);
  } catch (...) {
    // An exception thrown by a handler becomes DISP_E_EXCEPTION, and the EXCEPINFO argument is
    // left unfilled.
    return DISP_E_EXCEPTION;
  }
  // Events have no result: the source learns only whether the arguments fitted.
  return (hr == DISP_E_TYPEMISMATCH || hr == DISP_E_BADPARAMCOUNT) ? hr : S_OK;
}

}  // namespace platform
