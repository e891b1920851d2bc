/*
 * Answers the four IDispatch operations from one ITypeInfo that the constructor builds from a
 * table entry. When that build leaves info_ empty, the count is 0, GetTypeInfo gives
 * DISP_E_BADINDEX, and name lookup and Invoke give E_NOTIMPL. Otherwise lookup and calls go
 * straight to the type information, and Invoke passes the caller's instance pointer along.
 */
#include "platform/DispatchHelper.h"

namespace platform {

DispatchHelper::DispatchHelper(const InterfaceEntry& entry) { CreateTypeInfo(entry, info_.Put()); }

HRESULT DispatchHelper::GetTypeInfoCount(UINT* count) const {
  if (!count) return E_POINTER;
  *count = info_ ? 1 : 0;
  return S_OK;
}

HRESULT DispatchHelper::GetTypeInfo(UINT index, LCID, ITypeInfo** info) const {
  if (!info) return E_POINTER;
  *info = nullptr;
  // Only index 0 exists. *info was nulled first, so a failure leaves no stale pointer for the
  // caller.
  if (index != 0 || !info_) return DISP_E_BADINDEX;
  *info = info_.Get();
  (*info)->AddRef();
  return S_OK;
}

HRESULT DispatchHelper::GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) const {
  if (!info_) return E_NOTIMPL;
  return info_->GetIDsOfNames(names, count, ids);
}

HRESULT DispatchHelper::Invoke(void* instance, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                               EXCEPINFO* exception, UINT* argError) const {
  if (!info_) return E_NOTIMPL;
  return info_->Invoke(instance, id, flags, params, result, exception, argError);
}

}  // namespace platform
