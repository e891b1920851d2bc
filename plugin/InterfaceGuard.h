// The edge of every interface method: no exception leaves the module. An
// allocation failure becomes E_OUTOFMEMORY, anything else E_FAIL.
#pragma once

#include <new>

#include "platform/HResultError.h"
#include "platform/WinTypes.h"

template <class Body>
HRESULT GuardInterfaceCall(Body&& body) noexcept {
  try {
    return body();
  } catch (const platform::HResultError& error) {
    return error.Code() == E_OUTOFMEMORY ? E_OUTOFMEMORY : E_FAIL;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}
