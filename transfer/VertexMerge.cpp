// Vertices shared between edges: a host vertex is made at the first edge end
// that reaches it and found again through the key of every edge end the
// TOOLKIT lists at the same vertex.
#include "transfer/PartDataCollector.h"
#include "transfer/VertexEnds.h"

ComPtr<HostEntity> PartDataCollector::KnownVertex(int edgeId, int code) const {
  const auto known = vertexMap.find(EdgeEndKey(edgeId, code));
  return known != vertexMap.end() ? known->second : nullptr;
}

void PartDataCollector::CollectEdgeVertices(const VertexEnds& listed) {
  pendingVertexKeys.clear();
  if (!listed.read) return;
  // Every edge end listed there: a closed edge meets itself and is found
  // again through either of its ends.
  for (const VertexEnds::End& at : listed.ends) pendingVertexKeys.push_back(EdgeEndKey(at.id, at.code));
}
