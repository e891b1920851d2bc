// A 4x4 transform of the host, addressed (first index, second index); the
// translation is in the fourth column, so a point p maps to M p.
#pragma once

#include "platform/Unknown.h"

struct HostPoint;

struct HostMatrix4 : IUnknown {
  virtual HRESULT GetElement(LONG first, LONG second, double* value) = 0;
  virtual HRESULT SetElement(LONG first, LONG second, double value) = 0;
  // w is 1 for a position and 0 for a direction.
  virtual HRESULT TransformPoint(double x, double y, double z, LONG w, HostPoint** point) = 0;

 protected:
  ~HostMatrix4() = default;
};
QX_DECLARE_IID(HostMatrix4, 0x4BB13CB9, 0xBBB4, 0x4CBC, 0xAE, 0x16, 0x66, 0x88, 0x75, 0xC8, 0xC6, 0x9D);
