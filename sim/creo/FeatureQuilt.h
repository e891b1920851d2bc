// Geometry steps that make quilts (surfaces that bound no solid): a B-spline
// surface, and a sheet swept from an open polyline.
#pragma once

#include <string>
#include <vector>

#include "sim/creo/GeomBuild.h"
#include "sim/creo/FeatureValue.h"

namespace sim {

// A B-spline surface through its control points (u-major: pole (i, j) at
// i * vCount + j) with clamped uniform knots, trimmed to the part of its
// [0, 1] x [0, 1] parameter square given by trim.
struct FeatureSplineQuiltRecipe {
  int uCount = 0;
  int vCount = 0;
  std::vector<FeaturePoint> poles{};
  std::vector<FeatureValue> weights{};  // one per pole; empty for a non-rational surface
  int uDegree = 3;
  int vDegree = 3;
  double trim[4] = {0, 1, 0, 1};  // u min, u max, v min, v max
  std::u16string name{};
};
GeomStep FeatureSplineQuilt(FeatureSplineQuiltRecipe recipe);

// An open profile swept along the direction: a polyline gives one planar
// face per segment, a smooth profile (a cubic spline through the points) one
// tabulated cylinder.
struct FeatureSheetRecipe {
  std::vector<FeaturePoint> profile{};
  FeaturePoint direction{0, 0, 1};
  FeatureValue depth{};
  bool smooth = false;
  std::u16string name{};
};
GeomStep FeatureSheet(FeatureSheetRecipe recipe);

// A smooth open profile (a cubic spline through the points) turned about the
// axis by the angle (degrees): a revolved surface.
struct FeatureRevolvedSheetRecipe {
  std::vector<FeaturePoint> profile{};
  FeaturePoint axisOrigin{};
  FeaturePoint axisDirection{0, 0, 1};
  FeatureValue angle = 360.0;
  std::u16string name{};
};
GeomStep FeatureRevolvedSheet(FeatureRevolvedSheetRecipe recipe);

}  // namespace sim
