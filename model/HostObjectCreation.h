// Creation of the host's value objects (matrices, parameters, number lists)
// through the platform runtime.
#pragma once

#include "platform/ClassRegistry.h"
#include "platform/ComPtr.h"

// A new object of the host's class; a creation that answers success without
// handing out an object is E_FAIL.
template <class T>
HRESULT CreateHostObject(REFCLSID clsid, ComPtr<T>& object) {
  object.Reset();
  const HRESULT hr = OrvAtlCoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, object);
  if (FAILED(hr)) return hr;
  return object ? S_OK : E_FAIL;
}
