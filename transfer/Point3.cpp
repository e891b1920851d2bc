/*
 * Two points are the same when their distance is at most kSameDistance.
 */
#include "transfer/Point3.h"

#include <cmath>

bool Point3::IsSame(const Point3& other) const {
  return std::hypot(x - other.x, y - other.y, z - other.z) <= kSameDistance;
}
