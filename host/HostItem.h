// An item of a host part (named selection, material, coordinate system, body
// name, work point); its value is a text or a HostDoubleList.
#pragma once

#include "platform/Variant.h"

struct HostItem : IUnknown {
  virtual HRESULT SetValue(VARIANT value) = 0;

 protected:
  ~HostItem() = default;
};
QX_DECLARE_IID(HostItem, 0x9B61FA44, 0x3D70, 0x44EF, 0xAA, 0x6F, 0xDB, 0x44, 0x09, 0x57, 0xF8, 0x0A);
