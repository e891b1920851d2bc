/*
 * Picks a vertex position from its edges' end points: PlaceVertex counts later ends coinciding
 * with the first, then takes that first point, a mean leaving one end out, or the full mean
 * computed by MeanOf.
 */
#include "transfer/VertexRule.h"

#include <cstddef>

namespace {

Point3 MeanOf(const std::vector<Point3>& points, std::size_t left) {
  Point3 sum;
  std::size_t count = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i == left) continue;
    sum.x += points[i].x;
    sum.y += points[i].y;
    sum.z += points[i].z;
    ++count;
  }
  const double n = static_cast<double>(count);
  return {sum.x / n, sum.y / n, sum.z / n};
}

}  // namespace

VertexPlacement PlaceVertex(const std::vector<Point3>& ends) {
  VertexPlacement placement;
  if (ends.empty()) return placement;
  std::size_t lastCoinciding = 0;
  for (std::size_t i = 1; i < ends.size(); ++i) {
    if (!ends[i].IsSame(ends[0])) continue;
    ++placement.coinciding;
    lastCoinciding = i;
  }
  const std::size_t n = ends.size();
  const auto k = static_cast<std::size_t>(placement.coinciding);
  if (k == n - 1) {
    placement.position = ends[0];
  } else if (k == 1 && n > 2) {
    // With ends A, A, B, C, k is 1 and index 1 is dropped, averaging A, B, C.
    placement.position = MeanOf(ends, lastCoinciding);
  } else {
    // Passing n matches no index, so every end is averaged.
    placement.position = MeanOf(ends, n);
  }
  return placement;
}
