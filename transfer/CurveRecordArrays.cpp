/*
 * Turns TOOLKIT curve data into record arrays. The line and arc builders fill a vector for the
 * caller to send. The spline builder checks the B-spline counts, packs its reals into a task array
 * and sends the NURBS record itself.
 */
#include "transfer/CurveRecordArrays.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "transfer/HostEntityKind.h"
#include "transfer/SendRecord.h"
#include "transfer/TaskArray.h"

namespace {

constexpr double kParameterTolerance = 1e-6;

void Append(std::vector<double>& reals, const ProVector v) { reals.insert(reals.end(), v, v + 3); }

}  // namespace

bool LineRecordReals(const ProCurvedata& data, std::vector<double>& reals) {
  const ProCurvedata* line = &data;
  // A composite is judged by its first component only, and an empty composite fails the line test.
  if (data.type == PRO_CURVE_COMPOSITE_DATA && !data.components.empty()) line = &data.components.front();
  if (line->type != PRO_CURVE_LINE) return false;
  // Line layout: 0, 1, then end1 and end2 as xyz, eight reals in all.
  reals = {0.0, 1.0};
  Append(reals, line->line.end1);
  Append(reals, line->line.end2);
  return true;
}

bool ArcRecordReals(const ProCurvedata& data, const ProVector start, const ProVector end, ArcNormalRule rule,
                    std::vector<double>& reals) {
  ProVector centre{}, normal{};
  double radius = 0;
  if (data.type == PRO_CURVE_CIRCLE) {
    std::copy(data.circle.centre, data.circle.centre + 3, centre);
    std::copy(data.circle.normal, data.circle.normal + 3, normal);
    radius = data.circle.radius;
  } else if (data.type == PRO_CURVE_ARC) {
    const ProArcdata& arc = data.arc;
    const double* a = arc.vector1;
    const double* b = arc.vector2;
    std::copy(arc.origin, arc.origin + 3, centre);
    radius = arc.radius;
    // The arc's normal is vector1 × vector2, scaled to unit length unless that length is zero, in
    // which case the zero vector is sent. Circle data sends its normal as stored, whatever the
    // rule.
    normal[0] = a[1] * b[2] - a[2] * b[1];
    normal[1] = a[2] * b[0] - a[0] * b[2];
    normal[2] = a[0] * b[1] - a[1] * b[0];
    const double length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    // Example: a datum-curve arc from angle 0 to pi/2 is negated, while one from pi/2 to 0 is
    // kept. An edge arc is always negated.
    const bool negate = rule == ArcNormalRule::kEdge || arc.endAngle > arc.startAngle;
    for (double& component : normal) {
      if (length != 0) component /= length;
      if (negate) component = -component;
    }
  } else {
    return false;
  }
  // Arc layout: 0, 1, start, end, centre, normal, radius, 15 reals in all.
  reals = {0.0, 1.0};
  Append(reals, start);
  Append(reals, end);
  Append(reals, centre);
  Append(reals, normal);
  reals.push_back(radius);
  return true;
}

int SendSplineRecord(HostGeometryBuilder* target, const ProBsplinedata& data, IABrEvaluator* evaluator,
                     HostEntity** entity) {
  // Counts that don't match the arrays, or a weight of 0, make no record.
  if (data.degree < 1) return 0;
  // The pole count follows from knots = poles + degree + 1; for example, 7 knots at degree 3 give
  // 3 poles.
  const long n = static_cast<long>(data.knots.size()) - data.degree - 1;
  if (n < 1) return 0;
  const std::size_t poles = static_cast<std::size_t>(n);
  if (data.points.size() != 3 * poles || (!data.weights.empty() && data.weights.size() != poles)) return 0;
  for (double w : data.weights)
    if (!std::isfinite(w) || w == 0) return 0;
  const bool rational = !data.weights.empty();
  // Example: 3 rational poles with 7 knots give 4 + 9 + 7 + 3 = 23 reals.
  const std::size_t count = 4 + 3 * poles + data.knots.size() + (rational ? poles : 0);
  if (count > static_cast<std::size_t>(std::numeric_limits<LONG>::max())) return 0;

  TaskArray<double> reals;
  if (!reals.Allocate(count)) return 0;
  std::size_t at = 0;
  for (double value : {0.0, 1.0, 0.0, kParameterTolerance}) reals[at++] = value;
  for (std::size_t i = 0; i < poles; ++i) {
    const double w = rational ? data.weights[i] : 1.0;
    // Non-rational data divides by 1, so its points pass unchanged.
    for (int k = 0; k < 3; ++k) reals[at++] = data.points[3 * i + k] / w;
  }
  for (double knot : data.knots) reals[at++] = knot;
  if (rational)
    for (double w : data.weights) reals[at++] = w;

  // The pole and knot counts cast to LONG here are bounded by the total-count check above.
  const LONG ints[] = {1, rational ? 1 : 0, 0, 0, 0, static_cast<LONG>(poles), static_cast<LONG>(data.knots.size()),
                       data.degree};
  return SendRecord(target, entity_kind::kNurbsCurve, ints, {reals.Data(), reals.Size()}, evaluator, entity);
}
