// The named-selection link's own dual interface: it subscribes the link to
// the host's named-selection manager and ends the subscription. Not
// described by the type library.
#pragma once

#include "platform/Dispatch.h"

struct IPENSHelper2 : IDispatch {
  virtual HRESULT Advise() = 0;
  virtual HRESULT Unadvise() = 0;

 protected:
  ~IPENSHelper2() = default;
};
QX_DECLARE_IID(IPENSHelper2, 0x3C9E5A71, 0x8B2D, 0x4F06, 0x9E, 0x14, 0x5A, 0x7C, 0x21, 0xD0, 0x63, 0xB8);
