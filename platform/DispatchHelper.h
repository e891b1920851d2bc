// IDispatch over table-driven type information, for objects that implement a
// dispatch interface: they forward their four IDispatch operations here.
#pragma once

#include "platform/ComPtr.h"
#include "platform/TypeTable.h"

namespace platform {

class DispatchHelper {
 public:
  // Builds the type information from the table (once, for every instance).
  explicit DispatchHelper(const InterfaceEntry& entry);

  HRESULT GetTypeInfoCount(UINT* count) const;
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) const;
  HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) const;
  // instance: the interface pointer the table's invokers expect.
  HRESULT Invoke(void* instance, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                 UINT* argError) const;

 private:
  ComPtr<ITypeInfo> info_;
};

}  // namespace platform
