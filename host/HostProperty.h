// One named property; its value may be a BSTR collection.
#pragma once

#include "platform/Variant.h"

struct HostProperty : IUnknown {
  virtual HRESULT SetValue(VARIANT value) = 0;

 protected:
  ~HostProperty() = default;
};
QX_DECLARE_IID(HostProperty, 0x97A88292, 0x0E7C, 0x4BA8, 0x9A, 0x4F, 0x4A, 0x66, 0xBE, 0xB6, 0xA3, 0xD9);
