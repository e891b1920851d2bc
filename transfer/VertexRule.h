// Where a vertex goes when the ends of the edges meeting there disagree a
// little: the first end point when every end coincides with it; without the
// one coinciding end when exactly one of three or more does; otherwise the
// mean of all ends.
#pragma once

#include <vector>

#include "transfer/Point3.h"

struct VertexPlacement {
  Point3 position;
  // How many ends after the first coincide with it.
  int coinciding = 0;
};

// The placement of a vertex from the end points of its edges, first listed
// first; at least one point.
VertexPlacement PlaceVertex(const std::vector<Point3>& ends);
