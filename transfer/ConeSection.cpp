/*
 * Computes a cone record's circle and signed half-angle without any TOOLKIT call.
 */
#include "transfer/ConeSection.h"

#include <cmath>

ConeSection ConeSectionOf(double vMin, double vMax, double alpha) {
  ConeSection section;
  section.t = vMin;
  if (vMin != 0 && std::abs(vMax / vMin) > 1e10) section.t = vMax;
  if (section.t == 0) section.t = vMax;
  const double pi = std::acos(-1.0);
  if (alpha > pi / 2) {
    // Example: alpha 2.0 becomes about -1.14, and is sent as -1.14 when t is negative and as 1.14
    // otherwise.
    alpha -= pi;
  } else if (alpha < -pi / 2) {
    alpha += pi;
  }
  section.alpha = section.t < 0 ? -std::abs(alpha) : std::abs(alpha);
  return section;
}
