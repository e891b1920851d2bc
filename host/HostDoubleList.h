// A list of numbers used as an item's value. It travels in a VARIANT of type
// VT_DISPATCH, so it is a dispatch object.
#pragma once

#include "platform/Dispatch.h"

struct HostDoubleList : IDispatch {
  virtual HRESULT Add(double value) = 0;

 protected:
  ~HostDoubleList() = default;
};
QX_DECLARE_IID(HostDoubleList, 0x64E97A35, 0x5CD6, 0x400B, 0xB9, 0xE3, 0xC8, 0x0C, 0x46, 0x94, 0x9E, 0x67);
