#include "transfer/TessMesh.h"

#include <algorithm>

namespace {

TessMesh::Triple TripleOf(const ProVector v) { return {v[0], v[1], v[2]}; }

}  // namespace

TessMesh TessMesh::CopyOf(const ProTessellationRecord& record) {
  TessMesh mesh;
  mesh.surface = record.surface;
  if (record.vertexCount > 0 && record.vertices && record.normals) {
    mesh.vertices.reserve(static_cast<std::size_t>(record.vertexCount));
    mesh.normals.reserve(static_cast<std::size_t>(record.vertexCount));
    for (int v = 0; v < record.vertexCount; ++v) {
      mesh.vertices.push_back(TripleOf(record.vertices[v]));
      mesh.normals.push_back(TripleOf(record.normals[v]));
    }
  }
  if (record.facetCount > 0 && record.facets) {
    mesh.triangles.reserve(static_cast<std::size_t>(record.facetCount));
    for (int f = 0; f < record.facetCount; ++f)
      mesh.triangles.push_back({record.facets[f][0], record.facets[f][1], record.facets[f][2]});
  }
  return mesh;
}

// The offset is our vertex count, not our largest index used plus one: a
// mesh whose last vertices no triangle uses would otherwise shift the next
// mesh's triangles onto the wrong vertices.
void TessMesh::Append(const TessMesh& other) {
  if (vertices.empty() && triangles.empty()) {
    *this = other;
    return;
  }
  const int offset = VertexCount();
  vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
  normals.insert(normals.end(), other.normals.begin(), other.normals.end());
  for (const Triangle& t : other.triangles) triangles.push_back({t[0] + offset, t[1] + offset, t[2] + offset});
  surface = nullptr;
}

bool TessMesh::IndicesValid() const {
  const int count = VertexCount();
  return std::all_of(triangles.begin(), triangles.end(), [count](const Triangle& t) {
    return std::all_of(t.begin(), t.end(), [count](int i) { return i >= 0 && i < count; });
  });
}
