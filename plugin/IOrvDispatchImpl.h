// The IDispatch half of a dual interface I of the module's objects: late
// binding over the module's type library through the one type-information
// holder of I. List IOrvDispatchImpl<I> among a ComObject's interfaces; it is
// known by I's identity.
#pragma once

#include "plugin/ComModule.h"
#include "plugin/InterfaceGuard.h"
#include "plugin/OrvComTypeInfoHolder.h"

template <class I>
class IOrvDispatchImpl : public I {
 public:
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  // Every index answers the interface's type information.
  HRESULT GetTypeInfo(UINT, LCID lcid, ITypeInfo** info) override { return TypeInfoHolder().GetTI(lcid, info); }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override {
    return GuardInterfaceCall([&] { return TypeInfoHolder().GetIDsOfNames(names, count, lcid, ids); });
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                 UINT* argError) override {
    return GuardInterfaceCall([&] {
      return TypeInfoHolder().Invoke(static_cast<I*>(this), id, flags, params, result, exception, argError);
    });
  }

  // Lives as long as the process: the module's clean-up, which runs when the
  // module is unloaded, still reaches it.
  static OrvComTypeInfoHolder& TypeInfoHolder() {
    static OrvComTypeInfoHolder& holder = *new OrvComTypeInfoHolder(IidOf<I>(), ComModule::Instance().LibraryId());
    return holder;
  }

 protected:
  ~IOrvDispatchImpl() = default;
};

template <class I>
struct InterfaceId<IOrvDispatchImpl<I>> : InterfaceId<I> {};
