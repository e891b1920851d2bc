// A point made by HostMatrix4::TransformPoint.
#pragma once

#include "platform/Unknown.h"

// Each getter writes one coordinate of the transformed point through its pointer. The protected
// destructor leaves the point's lifetime to Release.
struct HostPoint : IUnknown {
  virtual HRESULT GetX(double* x) = 0;
  virtual HRESULT GetY(double* y) = 0;
  virtual HRESULT GetZ(double* z) = 0;

 protected:
  ~HostPoint() = default;
};
QX_DECLARE_IID(HostPoint, 0x9B9B640B, 0x32C3, 0x41A0, 0xA7, 0xAF, 0x2A, 0x4A, 0xC6, 0x69, 0x0E, 0xA1);
