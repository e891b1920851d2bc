/*
 * Asks face evaluators for their tessellation and copies the vertices and the triangles' corner
 * indices into a FacetsRecord. The arrays the evaluator allocated are freed with CoTaskMemFree.
 * ReadFacetedFaces chooses which faces are read.
 */
#include "sim/host/FacetReader.h"

#include "platform/TaskMemory.h"
#include "sim/host/EvaluatorProbe.h"

namespace simhost {

FacetsRecord ReadFacets(IABrEvaluator& evaluator) {
  FacetsRecord facets;
  LONG valueCount = 0, vertexCount = 0;
  LONG* values = nullptr;
  float* vertices = nullptr;
  float* normals = nullptr;
  facets.result = evaluator.Tessellate(&valueCount, &values, &vertexCount, &vertices, &normals);
  // A trailing group of fewer than four values is dropped by the loop bound. Normals are freed and
  // never kept.
  if (SUCCEEDED(facets.result)) {
    // Each vertex is three floats, so vertexCount vertices take 3 * vertexCount values.
    if (vertices && vertexCount > 0) facets.vertices.assign(vertices, vertices + 3 * static_cast<std::size_t>(vertexCount));
    // Each triangle comes as its corner count (3) and its corners.
    for (LONG at = 0; values && at + 3 < valueCount; at += 4)
      facets.triangles.insert(facets.triangles.end(), {values[at + 1], values[at + 2], values[at + 3]});
  }
  // Freed whether or not Tessellate succeeded; freeing null does nothing.
  CoTaskMemFree(values);
  CoTaskMemFree(vertices);
  CoTaskMemFree(normals);
  return facets;
}

void ReadFacetedFaces(Recording& recording) {
  for (EntityRecord& entity : recording.entities) {
    if (entity.role != EntityRecord::Role::Entity || !entity.evaluator) continue;
    if (entity.kind == kFacetedFaceKind || (recording.probeOnSave && IsFaceKind(entity.kind)))
      entity.facets = std::make_shared<const FacetsRecord>(ReadFacets(*entity.evaluator));
  }
}

}  // namespace simhost
