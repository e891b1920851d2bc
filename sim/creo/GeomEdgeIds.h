// Which id each edge of a regeneration takes (internal to sim/creo). An
// edge is named by the surfaces it borders; where several edges border the
// same two surfaces, by the surfaces met at its two ends, so that an edge
// that still exists keeps its id when another one between the same
// surfaces comes or goes (a cut that splits an edge, or no longer does).
#pragma once

#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "sim/creo/GeomModelState.h"
#include "sim/creo/GeomPresentation.h"

namespace sim {

struct GeomEdgeTrace {
  int id = 0;
  std::vector<int> around;                   // the ids of the surfaces it borders, ascending
  std::pair<std::set<int>, std::set<int>> ends;  // the other surfaces met at each end, the lesser first
};

// The live edges of the model as presented now.
std::vector<GeomEdgeTrace> TraceEdges(const std::vector<ProEdgeObject*>& edges, const GeomVertexEnds& vertexEnds);
// The staged edges of a presentation, whose surfaces have their ids.
std::vector<GeomEdgeTrace> TraceEdges(const GeomPresentation& presentation,
                                      const std::vector<ProSurfaceObject*>& surfaces);

// The id of each edge now: the id of the edge before that borders the same
// surfaces and meets the same ones at its ends; otherwise the id its key
// gives (byKey), unless an edge already took that one; otherwise a new one.
std::vector<int> MatchEdgeIds(const std::vector<GeomEdgeTrace>& before, const std::vector<GeomEdgeTrace>& now,
                              const std::function<int(size_t)>& byKey, const std::function<int()>& newId);

}  // namespace sim
