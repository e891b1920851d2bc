/*
 * A row-vector 4x4 rigid placement. Constructors fill the axis rows and the origin row. Then
 * multiplies matrices so that this placement applies first, and Inverse relies on the axis rows
 * being orthonormal.
 */
#include "sim/creo/Placement.h"

#include <cmath>

namespace sim {

Placement::Placement() : m_{} {
  // m_{} zeroes every entry first, so row 3 is the origin 0 with a 1 in its last column.
  for (int i = 0; i < 4; ++i) m_[i][i] = 1;
}

Placement Placement::Translation(double x, double y, double z) {
  Placement p;
  p.m_[3] = {x, y, z, 1};
  return p;
}

Placement Placement::Frame(const std::array<double, 3>& x, const std::array<double, 3>& y,
                           const std::array<double, 3>& origin) {
  Placement p;
  // z is x cross y: x = (1,0,0) and y = (0,1,0) give (0,0,1). Column 3 keeps the identity's 0, 0,
  // 0, 1.
  const std::array<double, 3> z{x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
  for (int c = 0; c < 3; ++c) {
    p.m_[0][c] = x[c];
    p.m_[1][c] = y[c];
    p.m_[2][c] = z[c];
    p.m_[3][c] = origin[c];
  }
  return p;
}

Placement Placement::RotationZ(double angle, double x, double y, double z) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  // An angle of pi/2 gives the x axis (0,1,0) and the y axis (-1,0,0). So the point (1,0,0) maps
  // to (0,1,0) before the offset is added.
  return Frame({c, s, 0}, {-s, c, 0}, {x, y, z});
}

Placement Placement::Then(const Placement& outer) const {
  Placement r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += m_[i][k] * outer.m_[k][j];
      r.m_[i][j] = sum;
    }
  return r;
}

Placement Placement::Inverse() const {
  // Rigid: the inverse rotation is the transpose; the origin maps back to 0.
  Placement r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m_[i][j] = m_[j][i];
  for (int j = 0; j < 3; ++j) {
    double sum = 0;
    // The new origin is minus the old origin times the transposed rotation: a pure translation by
    // (5,0,0) inverts to (-5,0,0).
    for (int k = 0; k < 3; ++k) sum += m_[3][k] * r.m_[k][j];
    r.m_[3][j] = -sum;
  }
  return r;
}

std::array<double, 3> Placement::Apply(const std::array<double, 3>& point) const {
  std::array<double, 3> r{};
  // Column 3 is never read: the point's appended 1 only multiplies row 3.
  for (int j = 0; j < 3; ++j) r[j] = point[0] * m_[0][j] + point[1] * m_[1][j] + point[2] * m_[2][j] + m_[3][j];
  return r;
}

void Placement::CopyTo(ProMatrix out) const {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out[i][j] = m_[i][j];
}

}  // namespace sim
