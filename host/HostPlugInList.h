// The plug-ins registered with the host; indexes start at 1.
#pragma once

#include "platform/Unknown.h"

struct HostPlugInEntry;

struct HostPlugInList : IUnknown {
  virtual HRESULT GetCount(LONG* count) = 0;
  virtual HRESULT GetItem(LONG index, HostPlugInEntry** entry) = 0;

 protected:
  ~HostPlugInList() = default;
};
QX_DECLARE_IID(HostPlugInList, 0x587385AE, 0xD4FD, 0x41F8, 0xBA, 0x46, 0x25, 0xA5, 0xBA, 0x09, 0x88, 0x28);
