// A 3x3 matrix of the host (the inertia tensor).
#pragma once

#include "platform/Unknown.h"

struct HostMatrix3 : IUnknown {
  virtual HRESULT SetElement(LONG first, LONG second, double value) = 0;

 protected:
  ~HostMatrix3() = default;
};
QX_DECLARE_IID(HostMatrix3, 0x183208FD, 0x44C8, 0x434C, 0x80, 0xD7, 0xCB, 0xB7, 0x23, 0x9F, 0x09, 0x5A);
