/*
 * Reads one surface's facets through the TOOLKIT with default settings held by a
 * TessellationInput, checks that the vertex, normal and facet arrays agree, and copies them into a
 * TessMesh. The TOOLKIT arrays sit in ToolkitArray owners that free them when the function
 * returns.
 */
#include "transfer/SurfaceTessellation.h"

#include "creo/Toolkit.h"
#include "transfer/ToolkitOwned.h"

namespace {

// The settings own the tessellations made with them: they go last.
class TessellationInput {
 public:
  TessellationInput() = default;
  ~TessellationInput() { Free(); }
  TessellationInput(const TessellationInput&) = delete;
  TessellationInput& operator=(const TessellationInput&) = delete;

  bool Allocate() { return ProSurfacetessellationinputAlloc(&input_) == PRO_TK_NO_ERROR && input_; }
  ProError Free() {
    if (!input_) return PRO_TK_NO_ERROR;
    const ProError status = ProSurfacetessellationinputFree(input_);
    input_ = nullptr;
    return status;
  }
  ProSurfaceTessellationInput Get() const { return input_; }

 private:
  ProSurfaceTessellationInput input_ = nullptr;
};

// Gives -1 for a null array or a failed size read, so a missing array is told apart from an empty
// one (0).
int SizeOf(const void* array) {
  int size = 0;
  if (!array || ProArraySizeGet(array, &size) != PRO_TK_NO_ERROR) return -1;
  return size;
}

}  // namespace

SurfaceTessellation ReadSurfaceTessellation(ProSurface surface, TessMesh& mesh) {
  // Cleared first, so every failure path leaves an empty mesh.
  mesh = TessMesh{};
  TessellationInput input;
  if (!input.Allocate()) return SurfaceTessellation::kFailed;
  ProTessellation tessellation = nullptr;
  if (ProSurfaceTessellationGet(surface, input.Get(), &tessellation) != PRO_TK_NO_ERROR || !tessellation)
    return SurfaceTessellation::kNotTessellated;

  ToolkitArray<ProVector> vertices, normals;
  ToolkitArray<ProTriangle> facets;
  if (ProTessellationVerticesGet(tessellation, vertices.Put()) != PRO_TK_NO_ERROR ||
      ProTessellationNormalsGet(tessellation, normals.Put()) != PRO_TK_NO_ERROR ||
      ProTessellationFacetsGet(tessellation, facets.Put()) != PRO_TK_NO_ERROR)
    return SurfaceTessellation::kFailed;
  const int vertexCount = SizeOf(vertices.Get());
  const int facetCount = SizeOf(facets.Get());
  // Normals go one per vertex; a count that differs would make the mesh index past its normals.
  if (vertexCount < 0 || facetCount < 0 || SizeOf(normals.Get()) != vertexCount) return SurfaceTessellation::kFailed;
  // Free nulls the handle, so the destructor does not free it again; a failed free counts as
  // kFailed.
  if (input.Free() != PRO_TK_NO_ERROR) return SurfaceTessellation::kFailed;

  ProTessellationRecord record;
  record.surface = surface;
  record.vertexCount = vertexCount;
  record.vertices = vertices.Get();
  record.normals = normals.Get();
  record.facetCount = facetCount;
  record.facets = facets.Get();
  // CopyOf copies into vectors, so the mesh stays valid after the arrays are freed on return.
  mesh = TessMesh::CopyOf(record);
  return SurfaceTessellation::kRead;
}
