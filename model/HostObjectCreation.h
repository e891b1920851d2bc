// Creation of the host's value objects (matrices, parameters, number lists)
// through the platform runtime.
#pragma once

#include <span>

#include "host/ClassIds.h"
#include "host/HostDoubleList.h"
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

// A new host number list holding the values in order.
inline HRESULT CreateDoubleList(std::span<const double> values, ComPtr<HostDoubleList>& list) {
  const HRESULT hr = CreateHostObject(CLSID_HostDoubleList, list);
  if (FAILED(hr)) return hr;
  for (double value : values) list->Add(value);
  return S_OK;
}
