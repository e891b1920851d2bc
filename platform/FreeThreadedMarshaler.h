// IMarshal and the free-threaded marshaler: objects that may be called from
// any thread answer IMarshal with it, so in-process callers reach them directly.
#pragma once

#include <atomic>

#include "platform/Unknown.h"

struct IMarshal : IUnknown {
  // Marshalling across processes does not happen here; the operations that
  // would serialise an interface answer E_NOTIMPL.
  virtual HRESULT GetUnmarshalClass(REFIID riid, void* object, DWORD destContext, void* reserved, DWORD flags,
                                    CLSID* clsid) = 0;
  virtual HRESULT GetMarshalSizeMax(REFIID riid, void* object, DWORD destContext, void* reserved, DWORD flags,
                                    DWORD* size) = 0;

 protected:
  ~IMarshal() = default;
};
QX_DECLARE_IID(IMarshal, 0x00000003, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

// The marshaler aggregated by outer: its IUnknown answers IMarshal and
// delegates every other request to outer.
HRESULT CoCreateFreeThreadedMarshaler(IUnknown* outer, IUnknown** marshaler);

namespace platform {

// The free-threaded marshaler of an object that may be called from any
// thread: made on the first request for IMarshal and kept while the object
// lives. Callers on several threads may race to make it; the first one kept
// serves all.
class KeptMarshaler {
 public:
  KeptMarshaler() = default;
  ~KeptMarshaler();
  KeptMarshaler(const KeptMarshaler&) = delete;
  KeptMarshaler& operator=(const KeptMarshaler&) = delete;

  // As an object's QueryExtraInterface answers for outer: IMarshal without
  // an added reference, E_NOINTERFACE for anything else.
  HRESULT Query(IUnknown* outer, REFIID riid, void** ppv);

 private:
  std::atomic<IUnknown*> marshaler_{nullptr};
};

}  // namespace platform
