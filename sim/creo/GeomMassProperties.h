// Volume, surface area, centre of gravity and inertia of a model's solid
// geometry (internal to sim/creo), for a given density.
#pragma once

#include <TopoDS_Shape.hxx>
#include <gp_Ax3.hxx>

#include <vector>

namespace sim {

struct GeomMassProperties {
  double volume = 0;
  double surfaceArea = 0;
  double density = 0;
  double mass = 0;
  double centreOfGravity[3]{};
  // Second moments about the frame's axes (products positive), the inertia
  // tensor there (products negated), and the tensor at the centre of gravity
  // with axes parallel to the frame's.
  double frameInertia[3][3]{};
  double frameInertiaTensor[3][3]{};
  double cgInertiaTensor[3][3]{};
  double principalMoments[3]{};
  double principalAxes[3][3]{};  // row k: the axis of moment k
};

// Solid geometry of one density (a part, or one placed in an assembly).
struct GeomMassBody {
  TopoDS_Shape solid;
  double density = 0;
};

// Mass is volume times density; the inertia values use the density, or 1
// when the density is 0 (so they are per unit density then). The density
// of several bodies is their mass over their volume. Coordinates are those
// of the frame.
GeomMassProperties ComputeMassProperties(const std::vector<GeomMassBody>& bodies, const gp_Ax3& frame = gp_Ax3());

}  // namespace sim
