/*
 * Evaluates NURBS curve and surface points so a record's control data can be checked against the
 * geometry. BasisAt gives a full-length vector of basis values that is non-zero only in t's span.
 * CurvePoint weights the control points with it directly; SurfacePoint takes u-major products of
 * the u and v bases. Both divide by the sum of the weighted factors, so empty weights reduce to a
 * plain B-spline.
 */
#include "NurbsEvaluation.h"

#include <cstddef>

std::vector<double> BasisAt(const std::vector<double>& knots, int degree, double t) {
  // The number of control points: for example, 7 knots at degree 2 give 4.
  const std::size_t n = knots.size() - degree - 1;
  // The span [knots[s], knots[s + 1]) holding t, the last non-empty one at the end.
  std::size_t s = degree;
  while (s + 1 < n && t >= knots[s + 1]) ++s;
  // Cox-de Boor on the degree + 1 functions that are not 0 in the span.
  std::vector<double> local(degree + 1, 0.0), left(degree + 1), right(degree + 1);
  local[0] = 1.0;
  for (int j = 1; j <= degree; ++j) {
    left[j] = t - knots[s + 1 - j];
    right[j] = knots[s + j] - t;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      const double term = local[r] / (right[r + 1] + left[j - r]);
      local[r] = saved + right[r + 1] * term;
      saved = left[j - r] * term;
    }
    local[j] = saved;
  }
  std::vector<double> basis(n, 0.0);
  // The local values fill indices s - degree through s, for example 1 through 3.
  for (int r = 0; r <= degree; ++r) basis[s - degree + r] = local[r];
  return basis;
}

namespace {

Xyz Weighted(const std::vector<double>& factors, const std::vector<Xyz>& points, const std::vector<double>& weights) {
  Xyz sum{};
  double total = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double f = factors[i] * (weights.empty() ? 1.0 : weights[i]);
    for (int k = 0; k < 3; ++k) sum[k] += f * points[i][k];
    total += f;
  }
  for (double& c : sum) c /= total;
  return sum;
}

}  // namespace

Xyz CurvePoint(const std::vector<double>& knots, int degree, const std::vector<Xyz>& points,
               const std::vector<double>& weights, double t) {
  return Weighted(BasisAt(knots, degree, t), points, weights);
}

Xyz SurfacePoint(const std::vector<double>& uKnots, const std::vector<double>& vKnots, int uDegree, int vDegree,
                 const std::vector<Xyz>& points, const std::vector<double>& weights, double u, double v) {
  const std::vector<double> bu = BasisAt(uKnots, uDegree, u);
  const std::vector<double> bv = BasisAt(vKnots, vDegree, v);
  std::vector<double> factors;
  // u outer and v inner, so factor i * nv + j lines up with u-major points.
  for (double a : bu)
    for (double b : bv) factors.push_back(a * b);
  return Weighted(factors, points, weights);
}
