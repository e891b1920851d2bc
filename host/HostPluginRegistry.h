// The host's registry of connected plug-ins.
#pragma once

#include "platform/Unknown.h"

struct HostPlugInList;

struct HostPluginRegistry : IUnknown {
  // Drops what the registry holds for a process that has ended.
  virtual HRESULT ReleaseProcess(ULONG processId) = 0;
  virtual HRESULT GetPlugIns(HostPlugInList** list) = 0;

 protected:
  ~HostPluginRegistry() = default;
};
QX_DECLARE_IID(HostPluginRegistry, 0x8C04C84C, 0xA7EF, 0x465F, 0xA3, 0x00, 0x1A, 0xEC, 0x39, 0x81, 0x05, 0x73);
