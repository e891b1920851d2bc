// IClassFactory, the creator of one class's instances, and a factory over a
// creation function for the classes that the registry serves.
#pragma once

#include <functional>

#include "platform/ComObject.h"

struct IClassFactory : IUnknown {
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) = 0;
  virtual HRESULT LockServer(BOOL lock) = 0;

 protected:
  ~IClassFactory() = default;
};
QX_DECLARE_IID(IClassFactory, 0x00000001, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

// Class contexts (CoCreateInstance); every context is served in-process here.
constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
constexpr DWORD CLSCTX_ALL = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

namespace platform {

// Creates one instance and answers riid on it (outer: aggregation, which
// most classes refuse with CLASS_E_NOAGGREGATION).
using CreateFunction = std::function<HRESULT(IUnknown* outer, REFIID riid, void** ppv)>;

class FunctionClassFactory : public ComObject<FunctionClassFactory, IClassFactory> {
 public:
  explicit FunctionClassFactory(CreateFunction create) : create_(std::move(create)) {}
  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
  HRESULT LockServer(BOOL lock) override;
  LONG Locks() const { return locks_; }

 private:
  CreateFunction create_;
  std::atomic<LONG> locks_{0};
};

// The creation function of a class T that is default-constructible and
// derives from ComObject: new T, then QueryInterface; no aggregation.
template <class T>
CreateFunction CreatorOf() {
  return [](IUnknown* outer, REFIID riid, void** ppv) -> HRESULT {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    ComPtr<T> object = MakeComObject<T>();
    if (!object) return E_OUTOFMEMORY;
    return object->QueryInterface(riid, ppv);
  };
}

}  // namespace platform
