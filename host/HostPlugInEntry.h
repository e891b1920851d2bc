// One registered plug-in.
#pragma once

#include "platform/Unknown.h"

// An entry got from HostPlugInList::GetItem. GetName hands out the plug-in's name, which the
// caller frees by COM convention.
struct HostPlugInEntry : IUnknown {
  virtual HRESULT GetName(BSTR* name) = 0;

 protected:
  ~HostPlugInEntry() = default;
};
QX_DECLARE_IID(HostPlugInEntry, 0xC415C514, 0xB998, 0x456B, 0x8A, 0xE7, 0x63, 0x97, 0x56, 0xCA, 0xB2, 0x31);
