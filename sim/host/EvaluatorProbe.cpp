/*
 * Asks each face, edge and curve evaluator a fixed set of queries and stores the answers in a
 * ProbeRecord shared from the entity. ProbeEvaluators picks the queries by kind, and ProbeFace and
 * ProbeEdge fill the record through Keep. A query that fails leaves its slot empty and adds its
 * name with its HRESULT to the failures. Faceted faces are skipped and left to FacetReader.
 */
#include "sim/host/EvaluatorProbe.h"

#include <algorithm>

#include "sim/host/FacetReader.h"

namespace simhost {
namespace {

// The faceted face kind is listed here too, so IsFaceKind holds for it; ProbeEvaluators has to
// skip that kind before it applies this test.
constexpr int kFaceKinds[] = {4, 32, 64, 128, 256, 512, 1024, 1025, 12800};
constexpr int kEdgeKinds[] = {2, 2048, 4096, 16384, 25600, 90112};

// Keeps the answer when the query succeeded, else notes its result.
template <class T>
void Keep(ProbeRecord& probe, const char* query, HRESULT hr, std::optional<T>& slot, const T& value) {
  if (SUCCEEDED(hr)) {
    slot = value;
  } else {
    probe.failures.emplace_back(query, hr);
  }
}

}  // namespace

bool IsFaceKind(int kind) { return std::find(std::begin(kFaceKinds), std::end(kFaceKinds), kind) != std::end(kFaceKinds); }
bool IsEdgeKind(int kind) { return std::find(std::begin(kEdgeKinds), std::end(kEdgeKinds), kind) != std::end(kEdgeKinds); }

ProbeRecord ProbeFace(IABrEvaluator& evaluator, const std::vector<double>& reals) {
  ProbeRecord probe;
  // Reals 0 and 2 bound one parameter and reals 1 and 3 the other, so reals {0, 0, 2, 4} give (1,
  // 2). With fewer than four reals, the middle of the unit box, (0.5, 0.5), is asked.
  const double uv[2] = {reals.size() >= 4 ? (reals[0] + reals[2]) / 2 : 0.5,
                        reals.size() >= 4 ? (reals[1] + reals[3]) / 2 : 0.5};
  probe.parameter = {uv[0], uv[1]};
  std::array<double, 3> point{}, normal{}, projected{};
  std::vector<double> back(2);
  Keep(probe, "Evaluate", evaluator.Evaluate(uv, point.data()), probe.point, point);
  Keep(probe, "EvaluateNormal", evaluator.EvaluateNormal(uv, normal.data()), probe.normal, normal);
  // Projection is asked only of a point the evaluator gave. After a failed Evaluate, both
  // projected slots stay unset and no ProjectPoint failure is noted.
  if (probe.point) {
    const HRESULT hr = evaluator.ProjectPoint(point.data(), back.data(), projected.data());
    Keep(probe, "ProjectPoint", hr, probe.projectedParameter, back);
    // projectedPoint is set only together with projectedParameter, and a failure is noted once,
    // under ProjectPoint.
    if (SUCCEEDED(hr)) probe.projectedPoint = projected;
  }
  return probe;
}

ProbeRecord ProbeEdge(IABrEvaluator& evaluator) {
  ProbeRecord probe;
  const double t = 0.5;
  probe.parameter = {t};
  std::array<double, 3> point{};
  double length = 0;
  Keep(probe, "Evaluate", evaluator.Evaluate(&t, point.data()), probe.point, point);
  // The length over the whole range 0 to 1 is asked whether or not Evaluate succeeded.
  Keep(probe, "EdgeLength", evaluator.EdgeLength(0, 1, &length), probe.length, length);
  return probe;
}

void ProbeEvaluators(Recording& recording) {
  for (EntityRecord& entity : recording.entities) {
    if (entity.role != EntityRecord::Role::Entity || !entity.evaluator) continue;
    // A faceted face's record carries a unit parameter box, not its
    // surface's range: a point asked there means nothing, so only its
    // facets are read (FacetReader).
    if (entity.kind == kFacetedFaceKind) continue;
    // Entities that are neither face nor edge kinds get no probe, and neither do entities without
    // the Entity role or an evaluator.
    if (IsFaceKind(entity.kind)) {
      entity.probe = std::make_shared<const ProbeRecord>(ProbeFace(*entity.evaluator, entity.reals));
    } else if (IsEdgeKind(entity.kind)) {
      entity.probe = std::make_shared<const ProbeRecord>(ProbeEdge(*entity.evaluator));
    }
  }
}

}  // namespace simhost
