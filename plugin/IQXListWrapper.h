// The interface of the id list classes. The lists are plain members owned by
// their holder, never shared through the interface, so the reference counting
// counts nothing.
#pragma once

#include <cstdint>

#include "platform/Unknown.h"

struct IQXListWrapper : IUnknown {
  // What kind of list this is: 4 for QXList, 0 for QXIdList.
  virtual HRESULT GetListKind(LONG* kind) = 0;
  // The width of an item in bytes (4).
  virtual HRESULT GetElementSize(LONG* size) = 0;

 protected:
  ~IQXListWrapper() = default;
};

// The interface's answers for a list of the given kind.
template <LONG Kind>
class QXListWrapperImpl : public IQXListWrapper {
 public:
  HRESULT QueryInterface(REFIID, void** ppv) override {
    if (ppv) *ppv = nullptr;
    return E_NOTIMPL;
  }
  ULONG AddRef() override { return 0; }
  ULONG Release() override { return 0; }
  HRESULT GetListKind(LONG* kind) override { return Answer(kind, Kind); }
  HRESULT GetElementSize(LONG* size) override { return Answer(size, sizeof(std::uint32_t)); }

 protected:
  ~QXListWrapperImpl() = default;

 private:
  static HRESULT Answer(LONG* out, LONG value) {
    if (!out) return E_POINTER;
    *out = value;
    return S_OK;
  }
};
