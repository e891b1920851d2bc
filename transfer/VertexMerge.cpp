// Vertices shared between edges: a host vertex is made at the first edge end
// that reaches it and found again through the key of every edge end the
// TOOLKIT lists at the same vertex.
#include <set>
#include <utility>

#include "transfer/PartDataCollector.h"
#include "transfer/VertexEnds.h"

ComPtr<HostEntity> PartDataCollector::KnownVertex(int edgeId, int code) const {
  const auto known = vertexMap.find(EdgeEndKey(edgeId, code));
  return known != vertexMap.end() ? known->second : nullptr;
}

ComPtr<HostEntity> PartDataCollector::CollectEdgeVertices(const VertexEnds& listed, int edgeId, int code) {
  if (ComPtr<HostEntity> known = KnownVertex(edgeId, code)) return known;
  pendingVertexKeys.clear();
  if (!listed.read) return nullptr;
  // Every distinct edge end listed there, by ascending edge id: a closed
  // edge meets itself and is found again through either of its ends.
  std::set<std::pair<int, int>> distinct;
  for (const VertexEnds::End& at : listed.ends) distinct.emplace(at.id, at.code);
  for (const auto& [id, endCode] : distinct) pendingVertexKeys.push_back(EdgeEndKey(id, endCode));
  return nullptr;
}
