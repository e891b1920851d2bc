// The edge ends that meet at the vertex of one edge end, as the TOOLKIT
// lists them (the given end included, the first listed first).
#pragma once

#include <cstdint>
#include <vector>

#include "creo/Toolkit.h"

// The TOOLKIT's names of an edge's ends.
constexpr int kEdgeStart = PRO_EDGE_END_START;
constexpr int kEdgeEnd = PRO_EDGE_END_END;

struct VertexEnds {
  struct End {
    ProEdge edge = nullptr;
    int id = 0;
    int code = 0;  // kEdgeStart or kEdgeEnd
  };
  // False when the TOOLKIT could not list them.
  bool read = false;
  std::vector<End> ends;
};

VertexEnds ReadVertexEnds(ProEdge edge, int end);

// The edge-end key of a vertex map: the edge id and whether the end is the
// start or the end.
using EdgeEnd = std::uint64_t;
EdgeEnd EdgeEndKey(int edgeId, int code);
