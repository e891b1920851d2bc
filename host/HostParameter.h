// A parameter or dimension handed to the host part.
#pragma once

#include "platform/Variant.h"

struct HostParameter : IUnknown {
  virtual HRESULT SetName(BSTR name) = 0;
  virtual HRESULT SetValue(VARIANT value) = 0;
  virtual HRESULT SetUpperTolerance(VARIANT value) = 0;
  virtual HRESULT SetLowerTolerance(VARIANT value) = 0;
  virtual HRESULT SetValueKind(LONG kind) = 0;
  // 1 when the user may edit the value in the host, 0 otherwise.
  virtual HRESULT SetEditable(LONG editable) = 0;

 protected:
  ~HostParameter() = default;
};
QX_DECLARE_IID(HostParameter, 0xA80444E0, 0x1469, 0x40D7, 0x9A, 0x31, 0xBC, 0x5C, 0xCB, 0x1E, 0x9B, 0x83);
