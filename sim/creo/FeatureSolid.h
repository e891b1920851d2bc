// Geometry steps that add or remove solid material: blocks, cylinders, and
// polygon profiles extruded along a direction or revolved about an axis.
#pragma once

#include <vector>

#include "sim/creo/GeomBuild.h"
#include "sim/creo/FeatureValue.h"

namespace sim {

// A block from the corner, with the lengths along x, y and z.
struct FeatureBoxRecipe {
  FeaturePoint corner{};
  FeatureValue length{};
  FeatureValue width{};
  FeatureValue height{};
  bool cut = false;
};
GeomStep FeatureBox(FeatureBoxRecipe recipe);

// A cylinder standing on the base point along the axis.
struct FeatureCylinderRecipe {
  FeaturePoint base{};
  FeaturePoint axis{0, 0, 1};
  FeatureValue radius{};
  FeatureValue height{};
  bool cut = false;
};
GeomStep FeatureCylinder(FeatureCylinderRecipe recipe);

// A closed planar polygon swept along the direction by the depth.
struct FeatureExtrudeRecipe {
  std::vector<FeaturePoint> profile{};
  FeaturePoint direction{0, 0, 1};
  FeatureValue depth{};
  bool cut = false;
};
GeomStep FeatureExtrude(FeatureExtrudeRecipe recipe);

// A closed planar polygon turned about the axis by the angle (degrees).
struct FeatureRevolveRecipe {
  std::vector<FeaturePoint> profile{};
  FeaturePoint axisOrigin{};
  FeaturePoint axisDirection{0, 0, 1};
  FeatureValue angle = 360.0;
  bool cut = false;
};
GeomStep FeatureRevolve(FeatureRevolveRecipe recipe);

// A sphere; cut from the solid's inside it leaves a void.
struct FeatureSphereRecipe {
  FeaturePoint centre{};
  FeatureValue radius{};
  bool cut = false;
};
GeomStep FeatureSphere(FeatureSphereRecipe recipe);

}  // namespace sim
