// A list of host entities; indexes start at 1.
#pragma once

#include "platform/Unknown.h"

struct HostEntity;

struct HostEntityList : IUnknown {
  virtual HRESULT GetCount(LONG* count) = 0;
  virtual HRESULT GetItem(LONG index, HostEntity** entity) = 0;

 protected:
  ~HostEntityList() = default;
};
QX_DECLARE_IID(HostEntityList, 0x6FF07E27, 0xF7AE, 0x4B0B, 0x8C, 0x87, 0x4F, 0x12, 0x01, 0xD5, 0x2C, 0x42);
