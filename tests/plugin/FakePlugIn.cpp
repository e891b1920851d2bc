/*
 * Returns the configured HRESULT; *name gets a new BSTR copy on success, otherwise null.
 */
#include "FakePlugIn.h"

#include "platform/Bstr.h"

HRESULT FakePlugIn::ActiveDocument(BSTR* name) {
  if (!name) return E_POINTER;
  *name = SUCCEEDED(result_) ? SysAllocStringLen(document_.data(), static_cast<UINT>(document_.size())) : nullptr;
  return result_;
}
