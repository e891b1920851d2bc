// Optional configuration of a geometry builder.
#pragma once

#include "platform/Unknown.h"

struct HostBuilderConfig : IUnknown {
  virtual HRESULT SetMode(LONG mode) = 0;

 protected:
  ~HostBuilderConfig() = default;
};
QX_DECLARE_IID(HostBuilderConfig, 0x67EA6384, 0xCA66, 0x477E, 0x83, 0x66, 0x3D, 0xF2, 0x4B, 0x93, 0xD4, 0x48);
