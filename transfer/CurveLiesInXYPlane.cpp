#include <algorithm>
#include <cmath>

#include "creo/Toolkit.h"
#include "transfer/PartDataCollector.h"

// The curve's points at t = 0 and at ten steps of 0.1 summed up (the last
// just below 1) span a box whose z extent stays within 1e-5 of its diagonal
// around z = 0. A point that can't be evaluated makes the answer false.
bool PartDataCollector::CurveLiesInXYPlane(ProCurve curve) {
  ProVector point{};
  if (ProCurveXyzdataEval(curve, 0.0, point, nullptr, nullptr) != PRO_TK_NO_ERROR) return false;
  double low[3], high[3];
  std::copy(point, point + 3, low);
  std::copy(point, point + 3, high);
  for (double t = 0.1; t < 1.0; t += 0.1) {
    if (ProCurveXyzdataEval(curve, t, point, nullptr, nullptr) != PRO_TK_NO_ERROR) return false;
    for (int k = 0; k < 3; ++k) {
      low[k] = std::min(low[k], point[k]);
      high[k] = std::max(high[k], point[k]);
    }
  }
  const double diagonal = std::hypot(high[0] - low[0], high[1] - low[1], high[2] - low[2]);
  const double tolerance = 1e-5 * diagonal;
  return std::abs(high[2]) <= tolerance && std::abs(low[2]) <= tolerance;
}
