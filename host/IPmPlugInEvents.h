// The plug-in's outgoing events (a dispatch interface; the plug-in offers a
// connection point for it).
#pragma once

#include "platform/Dispatch.h"

struct _IPmPlugInEvents : IDispatch {
  static constexpr DISPID DispidOnProgress = 1;
  static constexpr DISPID DispidOnError = 2;
  static constexpr DISPID DispidOnWarning = 3;

 protected:
  ~_IPmPlugInEvents() = default;
};
QX_DECLARE_IID(_IPmPlugInEvents, 0xDA11D83C, 0xBD51, 0x491E, 0xA0, 0x27, 0xE8, 0xFA, 0x39, 0x91, 0x64, 0x1D);
