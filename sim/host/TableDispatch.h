// The IDispatch half of a dual interface I, answered from table-driven type
// information that the implementing class names in DispatchTable. List
// TableDispatch<I> among a ComObject's interfaces; it is known by I's
// identity.
#pragma once

#include "platform/DispatchHelper.h"

namespace simhost {

template <class I>
class TableDispatch : public I {
 public:
  HRESULT GetTypeInfoCount(UINT* count) override { return DispatchTable().GetTypeInfoCount(count); }
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override {
    return DispatchTable().GetTypeInfo(index, lcid, info);
  }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return DispatchTable().GetIDsOfNames(names, count, ids);
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                 UINT* argError) override {
    return DispatchTable().Invoke(static_cast<I*>(this), id, flags, params, result, exception, argError);
  }

 protected:
  ~TableDispatch() = default;
  virtual const platform::DispatchHelper& DispatchTable() const = 0;
};

}  // namespace simhost

template <class I>
struct InterfaceId<simhost::TableDispatch<I>> : InterfaceId<I> {};
