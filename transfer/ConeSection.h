// Where along its axis a cone face's record describes the cone, and the
// half-angle it sends there: the face's v is the distance from the apex
// along e3, so one v of the face's range names a circle of the cone.
#pragma once

struct ConeSection {
  double t = 0;      // the v of the circle sent
  double alpha = 0;  // half-angle in (-pi/2, pi/2], negative on the apex's far side
};

// t is the v minimum, unless that is 0 or so small against the v maximum
// (ratio beyond 1e10) that the circle would be the apex; then the v maximum.
// The half-angle is folded into (-pi/2, pi/2] and takes the sign of t.
ConeSection ConeSectionOf(double vMin, double vMax, double alpha);
