// The host's calls back into the evaluators it was given: after a transfer,
// every face, edge and curve is asked at a few fixed parameters, and the
// answers are kept with the entity (EntityRecord::probe).
#pragma once

#include "sim/host/Recording.h"

namespace simhost {

// Entity kinds of faces (analytic, NURBS, general, faceted) and of edges and
// curves (line, arc, NURBS, other, polyline).
bool IsFaceKind(int kind);
bool IsEdgeKind(int kind);

// A face: the point and normal at the middle of its parameter box (reals 0
// to 3), and the projection of that point back. An edge or curve: its point
// at t = 0.5 and its length from 0 to 1.
ProbeRecord ProbeFace(IABrEvaluator& evaluator, const std::vector<double>& reals);
ProbeRecord ProbeEdge(IABrEvaluator& evaluator);

// Probes every face, edge and curve entity that came with an evaluator.
void ProbeEvaluators(Recording& recording);

}  // namespace simhost
