#include "platform/ClassFactory.h"

#include "platform/HResultError.h"

namespace platform {

HRESULT FunctionClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // A creation that throws must not cross the factory.
  try {
    return create_(outer, riid, ppv);
  } catch (const HResultError& e) {
    return e.Code();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT FunctionClassFactory::LockServer(BOOL lock) {
  locks_ += lock ? 1 : -1;
  return S_OK;
}

}  // namespace platform
