// An HRESULT carried as an exception, for the places that raise a failure
// (E_OUTOFMEMORY from a string holder) instead of returning it. Interfaces
// catch it at their edge and return Code().
#pragma once

#include <exception>

#include "platform/WinTypes.h"

namespace platform {

class HResultError : public std::exception {
 public:
  explicit HResultError(HRESULT hr) : hr_(hr) {}
  HRESULT Code() const noexcept { return hr_; }
  const char* what() const noexcept override { return "HRESULT failure"; }

 private:
  HRESULT hr_;
};

// Raises E_OUTOFMEMORY when p is null; returns p otherwise.
template <class T>
T* ThrowIfNull(T* p) {
  if (!p) throw HResultError(E_OUTOFMEMORY);
  return p;
}

}  // namespace platform
