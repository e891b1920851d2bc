// Whether a surface with several outer contours falls apart into as many
// pieces as it has outer contours: its facets are grouped by the vertices
// they share, and the groups stay in vertexGroups for the evaluators of the
// pieces.
#include <numeric>
#include <vector>

#include "transfer/PartDataCollector.h"
#include "transfer/SurfaceTessellation.h"

namespace {

class VertexSets {
 public:
  explicit VertexSets(int count) : parent_(static_cast<std::size_t>(count)) {
    std::iota(parent_.begin(), parent_.end(), 0);
  }
  int Find(int v) {
    while (parent_[v] != v) v = parent_[v] = parent_[parent_[v]];
    return v;
  }
  void Join(int a, int b) { parent_[Find(a)] = Find(b); }

 private:
  std::vector<int> parent_;
};

bool IndicesIn(const TessMesh::Triangle& t, int count) {
  for (int i : t)
    if (i < 0 || i >= count) return false;
  return true;
}

}  // namespace

// Groups are the connected pieces of the facets, merged to the end: stopping
// once the count of groups matched the count of contours would let a
// connected surface pass as split.
HRESULT PartDataCollector::CheckFaceTessellation() {
  vertexGroups.clear();
  TessMesh mesh;
  switch (ReadSurfaceTessellation(currentSurface, mesh)) {
    case SurfaceTessellation::kNotTessellated:
      return S_OK;
    case SurfaceTessellation::kFailed:
      return E_FAIL;
    case SurfaceTessellation::kRead:
      break;
  }
  const int count = mesh.VertexCount();
  VertexSets sets(count);
  for (const TessMesh::Triangle& t : mesh.triangles)
    if (IndicesIn(t, count)) {
      sets.Join(t[0], t[1]);
      sets.Join(t[1], t[2]);
    }
  // Keys in the order each piece's first facet comes.
  std::vector<int> keyOfRoot(static_cast<std::size_t>(count), -1);
  int groups = 0;
  for (const TessMesh::Triangle& t : mesh.triangles) {
    if (!IndicesIn(t, count)) continue;
    int& key = keyOfRoot[sets.Find(t[0])];
    if (key < 0) key = groups++;
    for (int i : t) {
      const TessMesh::Triple& p = mesh.vertices[i];
      vertexGroups[key].try_emplace(i, Point3{p[0], p[1], p[2]});
    }
  }
  return groups == contourCount ? S_OK : E_FAIL;
}

void PartDataCollector::FreeTessellationBuffers() { vertexGroups.clear(); }
