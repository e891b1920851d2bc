/*
 * Builds an aggregatable marshaler object and a per-object holder for it. The object has two
 * faces. Inner is its own IUnknown: it counts refs_ and deletes the whole object at zero. The
 * IMarshal face forwards every IUnknown call to the outer object. CoCreateFreeThreadedMarshaler
 * hands back Inner with one reference; KeptMarshaler creates one lazily, keeps that reference in
 * an atomic slot and releases it in its destructor.
 */
#include "platform/FreeThreadedMarshaler.h"

#include <atomic>
#include <new>

namespace {

// The marshaler as an aggregated object: its own IUnknown is counted on its
// own; its IMarshal belongs to the outer object and forwards to it.
class FreeThreadedMarshaler final : public IMarshal {
 public:
  explicit FreeThreadedMarshaler(IUnknown* outer) : outer_(outer) {}

  struct Inner : IUnknown {
    FreeThreadedMarshaler* self;
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
      if (!ppv) return E_POINTER;
      *ppv = nullptr;
      if (riid == IID_IUnknown) {
        *ppv = static_cast<IUnknown*>(this);
      } else if (riid == IID_IMarshal) {
        *ppv = static_cast<IMarshal*>(self);
      } else {
        return E_NOINTERFACE;
      }
      // The AddRef goes through the interface being returned. Inner counts itself, while
      // IMarshal's AddRef lands on the outer object, as aggregation expects.
      static_cast<IUnknown*>(*ppv)->AddRef();
      return S_OK;
    }
    ULONG AddRef() override { return ++self->refs_; }
    ULONG Release() override {
      const ULONG left = --self->refs_;
      if (left == 0) delete self;
      return left;
    }
  } inner;

  HRESULT QueryInterface(REFIID riid, void** ppv) override { return outer_->QueryInterface(riid, ppv); }
  ULONG AddRef() override { return outer_->AddRef(); }
  ULONG Release() override { return outer_->Release(); }
  HRESULT GetUnmarshalClass(REFIID, void*, DWORD, void*, DWORD, CLSID*) override { return E_NOTIMPL; }
  HRESULT GetMarshalSizeMax(REFIID, void*, DWORD, void*, DWORD, DWORD*) override { return E_NOTIMPL; }

 private:
  IUnknown* outer_;
  // Starts at 1 for the reference that CoCreateFreeThreadedMarshaler returns.
  std::atomic<ULONG> refs_{1};
};

}  // namespace

HRESULT CoCreateFreeThreadedMarshaler(IUnknown* outer, IUnknown** marshaler) {
  if (!marshaler) return E_INVALIDARG;
  *marshaler = nullptr;
  if (!outer) return E_INVALIDARG;
  auto* ftm = new (std::nothrow) FreeThreadedMarshaler(outer);
  if (!ftm) return E_OUTOFMEMORY;
  // self must be set before Inner is handed out, since every Inner method reaches the object
  // through it.
  ftm->inner.self = ftm;
  *marshaler = &ftm->inner;
  return S_OK;
}

namespace platform {

KeptMarshaler::~KeptMarshaler() {
  if (IUnknown* marshaler = marshaler_.load()) marshaler->Release();
}

HRESULT KeptMarshaler::Query(IUnknown* outer, REFIID riid, void** ppv) {
  *ppv = nullptr;
  if (riid != IID_IMarshal) return E_NOINTERFACE;
  IUnknown* marshaler = marshaler_.load();
  if (!marshaler) {
    IUnknown* made = nullptr;
    if (FAILED(CoCreateFreeThreadedMarshaler(outer, &made))) return E_NOINTERFACE;
    // If another thread stored its marshaler first, compare_exchange_strong loads that one into
    // marshaler and this thread's copy is released. One marshaler then serves every caller.
    if (marshaler_.compare_exchange_strong(marshaler, made)) {
      marshaler = made;
    } else {
      made->Release();
    }
  }
  // The marshaler's answer carries a reference; the object base adds its own.
  const HRESULT hr = marshaler->QueryInterface(riid, ppv);
  // The reference added by QueryInterface lands on outer, because IMarshal's AddRef forwards
  // there. It is dropped so that the object base can add its own without leaving an extra count.
  if (SUCCEEDED(hr)) static_cast<IUnknown*>(*ppv)->Release();
  return hr;
}

}  // namespace platform
