// Items of one kind of a host part; indexes start at 1.
#pragma once

#include "platform/Unknown.h"

struct HostItem;

struct HostItemList : IUnknown {
  virtual HRESULT GetCount(LONG* count) = 0;
  virtual HRESULT GetItem(LONG index, HostItem** item) = 0;

 protected:
  ~HostItemList() = default;
};
QX_DECLARE_IID(HostItemList, 0xE4F8BA45, 0xCE73, 0x48BB, 0xAF, 0x4B, 0x20, 0x3A, 0x87, 0xA3, 0x18, 0x0A);
