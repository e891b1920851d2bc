// The entities of a host part, by level (3: the part's bodies).
#pragma once

#include "platform/Unknown.h"

struct HostEntityList;

struct HostEntityContainer : IUnknown {
  virtual HRESULT GetEntities(LONG level, HostEntityList** entities) = 0;

 protected:
  ~HostEntityContainer() = default;
};
QX_DECLARE_IID(HostEntityContainer, 0x39DDBC36, 0x2E71, 0x4BF4, 0x8E, 0xE5, 0x3D, 0x49, 0x0C, 0xC9, 0x9D, 0xE3);
