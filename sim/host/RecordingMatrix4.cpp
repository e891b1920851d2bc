/*
 * Implements the 4x4 transform over a record of optional elements. Reads fall back to the identity
 * where nothing was set, and writes store the value. TransformPoint multiplies the top three rows
 * by a point to make a new point object. Elements lets a part copy the record with its unset slots
 * intact.
 */
#include "sim/host/RecordingMatrix4.h"

#include "sim/host/RecordingPoint.h"

namespace simhost {
namespace {

bool InRange(LONG first, LONG second) { return first >= 0 && first < 4 && second >= 0 && second < 4; }

}  // namespace

double RecordingMatrix4::At(int first, int second) const {
  // For example, an unset (1,1) reads 1 and an unset (0,3) reads 0.
  return elements_.At(first, second).value_or(first == second ? 1.0 : 0.0);
}

HRESULT RecordingMatrix4::GetElement(LONG first, LONG second, double* value) {
  if (!value) return E_POINTER;
  return Run("HostMatrix4::GetElement", [&] {
    if (!InRange(first, second)) return E_INVALIDARG;
    *value = At(first, second);
    return S_OK;
  });
}

HRESULT RecordingMatrix4::SetElement(LONG first, LONG second, double value) {
  return Run("HostMatrix4::SetElement", [&] {
    if (!InRange(first, second)) return E_INVALIDARG;
    elements_.At(first, second) = value;
    return S_OK;
  });
}

HRESULT RecordingMatrix4::TransformPoint(double x, double y, double z, LONG w, HostPoint** point) {
  if (!point) return E_POINTER;
  *point = nullptr;
  return Run("HostMatrix4::TransformPoint", [&] {
    // w is the fourth coordinate: 1 applies the translation column and 0 leaves it out. For
    // example, with only (0,3)=5 set, (1,2,3) with w=1 maps to (6,2,3).
    const double p[4] = {x, y, z, static_cast<double>(w)};
    std::array<double, 3> result{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 4; ++j) result[i] += At(i, j) * p[j];
    return HandOut<RecordingPoint>(Shared(), point, result);
  });
}

std::vector<std::optional<double>> RecordingMatrix4::Elements() {
  return {elements_.elements.begin(), elements_.elements.end()};
}

}  // namespace simhost
