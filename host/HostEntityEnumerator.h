// Walks host entities: Next hands out up to count entities and tells how
// many it gave (S_FALSE when fewer than asked).
#pragma once

#include "platform/Unknown.h"

struct HostEntity;

struct HostEntityEnumerator : IUnknown {
  virtual HRESULT Next(ULONG count, HostEntity** entities, ULONG* fetched) = 0;

 protected:
  ~HostEntityEnumerator() = default;
};
QX_DECLARE_IID(HostEntityEnumerator, 0xE5F2102E, 0x8341, 0x43EC, 0x86, 0x3C, 0xF4, 0x4D, 0xEA, 0x21, 0x69, 0xD6);
