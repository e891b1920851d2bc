// The children of a host part.
#pragma once

#include "platform/Unknown.h"

struct HostPartList : IUnknown {
  virtual HRESULT GetCount(LONG* count) = 0;

 protected:
  ~HostPartList() = default;
};
QX_DECLARE_IID(HostPartList, 0xB2A615CC, 0x0A43, 0x409D, 0xBE, 0x4C, 0x5F, 0xD6, 0x33, 0x92, 0xF5, 0xC4);
