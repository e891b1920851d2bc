// A point made by HostMatrix4::TransformPoint.
#pragma once

#include <array>

#include "host/HostPoint.h"
#include "platform/ComObject.h"
#include "sim/host/HostObject.h"

namespace simhost {

// A point with three coordinates fixed at construction; the three getters share one path and
// differ only in the index they read.
class RecordingPoint : public platform::ComObject<RecordingPoint, HostPoint>, private HostObject {
 public:
  RecordingPoint(std::shared_ptr<Recording> recording, std::array<double, 3> xyz)
      : HostObject(std::move(recording)), xyz_(xyz) {}

  HRESULT GetX(double* x) override { return Get("HostPoint::GetX", 0, x); }
  HRESULT GetY(double* y) override { return Get("HostPoint::GetY", 1, y); }
  HRESULT GetZ(double* z) override { return Get("HostPoint::GetZ", 2, z); }

 private:
  // A null out-pointer is refused before Run; the getters pass only 0, 1 or 2, so the index into
  // xyz_ stays in range.
  HRESULT Get(const char* operation, int axis, double* out) {
    if (!out) return E_POINTER;
    return Run(operation, [&] {
      *out = xyz_[axis];
      return S_OK;
    });
  }

  std::array<double, 3> xyz_;
};

}  // namespace simhost
