// A host entity (body, face, edge, vertex, curve) or one of the builder's
// context and link objects.
#pragma once

#include "platform/Unknown.h"

struct HostEntity : IUnknown {
  virtual HRESULT GetId(LONG* id) = 0;
  // The entity's persistent reference: length bytes, kept as given.
  virtual HRESULT SetReference(LONG length, const BYTE* bytes) = 0;

 protected:
  ~HostEntity() = default;
};
QX_DECLARE_IID(HostEntity, 0x099B7DBA, 0xE2BF, 0x4966, 0x82, 0xFC, 0x9E, 0x97, 0xC2, 0x80, 0x37, 0xFE);
