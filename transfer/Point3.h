// A point in model coordinates. Ordered by x, then y, then z with exact
// comparison, so that curve end vertices can be found by position; the
// edges meeting at a vertex agree on it within a fixed distance.
#pragma once

#include <compare>

struct Point3 {
  // Edge ends this close (in model units) meet at one vertex.
  static constexpr double kSameDistance = 1e-4;

  double x = 0;
  double y = 0;
  double z = 0;

  bool IsSame(const Point3& other) const;

  friend auto operator<=>(const Point3&, const Point3&) = default;
};
