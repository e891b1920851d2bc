/*
 * Gives the edges of a new regeneration the ids of the edges that match them from before. Each
 * edge is traced as the sorted ids of the surfaces it borders and, at each end, the other surfaces
 * meeting at that vertex. MatchEdgeIds pairs traces that agree on both, then falls back to a
 * key-derived id, then to a new one. The two TraceEdges overloads build traces from live edges
 * with their vertex map and from a presentation's staged edges, so that before and now compare
 * alike.
 */
#include "sim/creo/GeomEdgeIds.h"

#include <TopExp.hxx>

#include <algorithm>
#include <map>

namespace sim {
namespace {

using VertexSurfaces = NCollection_DataMap<TopoDS_Shape, std::set<int>, TopTools_ShapeMapHasher>;

// Adds surface ids to the set at a vertex, creating an empty set the first time the vertex is
// seen.
void Note(VertexSurfaces& at, const TopoDS_Shape& vertex, const std::vector<int>& around) {
  if (!at.IsBound(vertex)) at.Bind(vertex, {});
  at.ChangeFind(vertex).insert(around.begin(), around.end());
}

// Returns the surfaces at the vertex that the edge itself doesn't border; around must be sorted
// for binary_search. For example, at {1, 2, 5} with around {1, 2}, the result is {5}.
std::set<int> Others(const VertexSurfaces& at, const TopoDS_Shape& vertex, const std::vector<int>& around) {
  std::set<int> others;
  if (const std::set<int>* all = at.Seek(vertex))
    for (int id : *all)
      if (!std::binary_search(around.begin(), around.end(), id)) others.insert(id);
  return others;
}

void Finish(GeomEdgeTrace& trace, const VertexSurfaces& at, const TopoDS_Shape& start, const TopoDS_Shape& end) {
  trace.ends = {Others(at, start, trace.around), Others(at, end, trace.around)};
  // The two ends are ordered so that an edge traced in the opposite direction gives the same pair.
  if (trace.ends.second < trace.ends.first) std::swap(trace.ends.first, trace.ends.second);
}

}  // namespace

std::vector<GeomEdgeTrace> TraceEdges(const std::vector<ProEdgeObject*>& edges, const GeomVertexEnds& vertexEnds) {
  std::vector<GeomEdgeTrace> traces;
  VertexSurfaces at;
  // Every surface bordered by an edge ending at a vertex is noted there before any edge is traced.
  for (GeomVertexEnds::Iterator it(vertexEnds); it.More(); it.Next())
    for (const GeomEdgeEnd& end : it.Value())
      for (const ProSurfaceObject* surface : end.edge->surfaces) Note(at, it.Key(), {surface->id});
  for (const ProEdgeObject* edge : edges) {
    GeomEdgeTrace trace;
    trace.id = edge->id;
    for (const ProSurfaceObject* surface : edge->surfaces) trace.around.push_back(surface->id);
    std::sort(trace.around.begin(), trace.around.end());
    Finish(trace, at, edge->start, edge->end);
    traces.push_back(std::move(trace));
  }
  return traces;
}

std::vector<GeomEdgeTrace> TraceEdges(const GeomPresentation& presentation,
                                      const std::vector<ProSurfaceObject*>& surfaces) {
  std::vector<GeomEdgeTrace> traces;
  VertexSurfaces at;
  for (const GeomStagedEdge& staged : presentation.edges) {
    GeomEdgeTrace trace;
    for (int s : staged.surfaces) trace.around.push_back(surfaces[s]->id);
    std::sort(trace.around.begin(), trace.around.end());
    // Both ends of every staged edge are noted before the second loop finishes any trace, because
    // an end's others need all the edges at that vertex.
    Note(at, TopExp::FirstVertex(staged.edge), trace.around);
    Note(at, TopExp::LastVertex(staged.edge), trace.around);
    traces.push_back(std::move(trace));
  }
  for (size_t e = 0; e < traces.size(); ++e) {
    const TopoDS_Edge& edge = presentation.edges[e].edge;
    Finish(traces[e], at, TopExp::FirstVertex(edge), TopExp::LastVertex(edge));
  }
  return traces;
}

std::vector<int> MatchEdgeIds(const std::vector<GeomEdgeTrace>& before, const std::vector<GeomEdgeTrace>& now,
                              const std::function<int(size_t)>& byKey, const std::function<int()>& newId) {
  using Ends = std::pair<std::set<int>, std::set<int>>;
  // Edges before, by the surfaces they border and met at their ends; an
  // ambiguous name (two edges alike) names none.
  std::map<std::pair<std::vector<int>, Ends>, int> named;
  for (const GeomEdgeTrace& trace : before) {
    const auto [it, added] = named.emplace(std::pair{trace.around, trace.ends}, trace.id);
    // A second edge with the same trace sets the entry to 0, so neither of them keeps its old id
    // by trace.
    if (!added) it->second = 0;
  }
  std::vector<int> ids(now.size(), 0);
  std::set<int> taken;
  for (size_t e = 0; e < now.size(); ++e) {
    const auto found = named.find({now[e].around, now[e].ends});
    // When several new edges match one id, the first takes it and the later ones fall through to
    // the key.
    if (found == named.end() || found->second == 0 || !taken.insert(found->second).second) continue;
    ids[e] = found->second;
  }
  for (size_t e = 0; e < now.size(); ++e) {
    if (ids[e] != 0) continue;
    const int id = byKey(e);
    // The key's id is used only if it is unclaimed. For example, if edge 2 kept id 7 and edge 5's
    // key also gives 7, edge 5 gets newId().
    ids[e] = taken.insert(id).second ? id : newId();
    // The chosen id is recorded as taken, so that no later key hands it out again.
    taken.insert(ids[e]);
  }
  return ids;
}

}  // namespace sim
