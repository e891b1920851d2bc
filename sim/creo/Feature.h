// A feature of a model, in the model's feature order. A feature that makes
// geometry carries a geometry step; a component feature names the model it
// places; an assembly cut lists the components it intersects.
#pragma once

#include <string>
#include <vector>

#include "creo/Features.h"
#include "sim/creo/GeomBuild.h"
#include "sim/creo/Parameter.h"
#include "sim/creo/Placement.h"

namespace sim {

// Feature types of the session's own choosing for ordinary features; the
// module only names the datum point, component and assembly cut types.
constexpr int kFeatureProtrusion = 911;
constexpr int kFeatureCut = 912;
constexpr int kFeatureHole = 913;
constexpr int kFeatureRound = 914;
constexpr int kFeatureDatumPlane = 923;
constexpr int kFeatureDatumAxis = 926;
constexpr int kFeatureDatumCurve = 927;
constexpr int kFeatureCsys = 928;
constexpr int kFeatureSurface = 929;

// Feature status of the session's own choosing besides PRO_FEAT_ACTIVE.
constexpr int kFeatureSuppressed = 2;
constexpr int kFeatureFailed = 6;

struct Feature {
  int id = 0;
  int type = 0;
  int status = PRO_FEAT_ACTIVE;
  std::u16string name;
  std::u16string subtype;
  std::u16string typeName;
  bool hidden = false;
  ParameterList parameters;
  GeomStep step;

  // Component features: the placed model by name and type, and its placement
  // in the assembly.
  std::u16string componentName;
  int componentType = 0;
  Placement placement;

  // Assembly cuts: the components they intersect, each a component path (the
  // ids from the root down) and a flag.
  struct Intersection {
    std::vector<int> path;
    int flag = 0;
  };
  std::vector<Intersection> intersections;

  bool IsComponent() const { return type == PRO_FEAT_COMPONENT; }
  bool MakesGeometry() const { return status == PRO_FEAT_ACTIVE && static_cast<bool>(step); }
};

}  // namespace sim
