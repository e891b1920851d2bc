// The part manager's event to a plug-in (a dispatch interface).
#pragma once

#include "platform/Dispatch.h"

struct _IPmPartMgrPlugInEvents : IDispatch {
  static constexpr DISPID DispidOnCancel = 1;

 protected:
  ~_IPmPartMgrPlugInEvents() = default;
};
QX_DECLARE_IID(_IPmPartMgrPlugInEvents, 0xB809A718, 0x25F8, 0x4ED4, 0xB3, 0x3E, 0x79, 0x87, 0x42, 0x2A, 0x60, 0x29);
