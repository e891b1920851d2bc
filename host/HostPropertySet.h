// A set of named properties a host part can carry.
#pragma once

#include "platform/Unknown.h"

struct HostProperty;

struct HostPropertySet : IUnknown {
  virtual HRESULT CreateProperty(LONG type, BSTR name, LONG flag, HostProperty** property) = 0;

 protected:
  ~HostPropertySet() = default;
};
QX_DECLARE_IID(HostPropertySet, 0xE28FE764, 0xBD3D, 0x4BC7, 0xB2, 0xCD, 0xC2, 0xF1, 0x54, 0xD5, 0xAA, 0x28);
