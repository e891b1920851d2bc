// Facets of a part and of single surfaces and edges.
#pragma once

#include "creo/Handles.h"

using ProTriangle = int[3];

// One surface's facets; ProPartTessellate gives an array of them.
struct ProTessellationRecord {
  ProSurface surface = nullptr;
  int vertexCount = 0;
  ProVector* vertices = nullptr;
  ProVector* normals = nullptr;  // one per vertex
  int facetCount = 0;
  ProTriangle* facets = nullptr;  // indices into vertices
};

// The array and everything it holds are freed with ProPartTessellationFree.
ProError ProPartTessellate(ProSolid part, double chordHeight, double angleControl, bool includeQuilts,
                           ProTessellationRecord** records);
ProError ProPartTessellationFree(ProTessellationRecord** records);

// Surface tessellation with the CAD program's default settings. A
// tessellation belongs to the input it was made with and lives until the
// input is freed; the arrays its getters give belong to the caller
// (ProArrayFree).
struct ProSurfacetessellationinputObject;
using ProSurfaceTessellationInput = ProSurfacetessellationinputObject*;
struct ProTessellationObject;
using ProTessellation = ProTessellationObject*;

ProError ProSurfacetessellationinputAlloc(ProSurfaceTessellationInput* input);
ProError ProSurfacetessellationinputFree(ProSurfaceTessellationInput input);
ProError ProSurfaceTessellationGet(ProSurface surface, ProSurfaceTessellationInput input,
                                   ProTessellation* tessellation);
ProError ProTessellationVerticesGet(ProTessellation tessellation, ProVector** vertices);
ProError ProTessellationNormalsGet(ProTessellation tessellation, ProVector** normals);
ProError ProTessellationFacetsGet(ProTessellation tessellation, ProTriangle** facets);

// The points of an edge's tessellation, an array freed with ProArrayFree.
ProError ProEdgeTessellationGet(ProEdge edge, ProVector** points, int* count);
