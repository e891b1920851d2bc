/*
 * Lists the edge ends meeting at an edge end's vertex and packs an edge end into a map key.
 */
#include "transfer/VertexEnds.h"

VertexEnds ReadVertexEnds(ProEdge edge, int end) {
  VertexEnds listed;
  ProEdge* edges = nullptr;
  int* codes = nullptr;
  ProSurface* surfaces = nullptr;
  if (ProEdgeVertexdataGet(edge, end, &edges, &codes, &surfaces) != PRO_TK_NO_ERROR) return listed;
  int edgeCount = 0;
  int codeCount = 0;
  ProArraySizeGet(edges, &edgeCount);
  ProArraySizeGet(codes, &codeCount);
  // An end whose id can't be read is skipped; none read leaves read false.
  for (int i = 0; i < edgeCount && i < codeCount; ++i) {
    VertexEnds::End at{edges[i], 0, codes[i]};
    if (ProEdgeIdGet(at.edge, &at.id) != PRO_TK_NO_ERROR) continue;
    listed.ends.push_back(at);
  }
  listed.read = !listed.ends.empty();
  ProArrayFree(&edges);
  ProArrayFree(&codes);
  ProArrayFree(&surfaces);
  return listed;
}

EdgeEnd EdgeEndKey(int edgeId, int code) {
  // Id 5 gives 10 at its start, 11 otherwise; the 32-bit cast keeps negative ids from
  // sign-extending.
  return static_cast<EdgeEnd>(static_cast<std::uint32_t>(edgeId)) << 1 | (code == kEdgeStart ? 0u : 1u);
}
