// A 4x4 placement in the TOOLKIT's layout: rows 0 to 2 hold the x, y and z
// axes, row 3 the origin; a point p (row vector, 1 appended) maps to p * m.
#pragma once

#include <array>

#include "creo/Handles.h"

namespace sim {

class Placement {
 public:
  Placement();  // the identity
  static Placement Translation(double x, double y, double z);
  // Axes x and y (z = x cross y), origin o.
  static Placement Frame(const std::array<double, 3>& x, const std::array<double, 3>& y,
                         const std::array<double, 3>& origin);
  // Rotation by the angle (radians) about the z axis, then the translation.
  static Placement RotationZ(double angle, double x = 0, double y = 0, double z = 0);

  double operator()(int row, int column) const { return m_[row][column]; }
  double& operator()(int row, int column) { return m_[row][column]; }

  // This placement followed by the outer one: p * this * outer.
  Placement Then(const Placement& outer) const;
  // The inverse of a rigid placement.
  Placement Inverse() const;
  std::array<double, 3> Apply(const std::array<double, 3>& point) const;
  void CopyTo(ProMatrix out) const;

 private:
  std::array<std::array<double, 4>, 4> m_;
};

}  // namespace sim
