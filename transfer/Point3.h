// A point in model coordinates, ordered by x, then y, then z with exact
// comparison, so that curve end vertices can be found by position.
#pragma once

#include <compare>

struct Point3 {
  double x = 0;
  double y = 0;
  double z = 0;

  friend auto operator<=>(const Point3&, const Point3&) = default;
};
