// The TOOLKIT's facets: of a whole part, surface by surface, and of single
// surfaces and edges.
#include "sim/creo/Model.h"  // first: its Handle() is also an OpenCASCADE macro

#include <memory>
#include <vector>

#include "creo/Tessellation.h"
#include "sim/creo/Array.h"
#include "sim/creo/FailureInjector.h"
#include "sim/creo/GeomGuard.h"
#include "sim/creo/GeomError.h"
#include "sim/creo/GeomHandles.h"
#include "sim/creo/GeomMesh.h"
#include "sim/creo/GeomModel.h"
#include "sim/creo/GeomModelState.h"
#include "sim/creo/GeomRecords.h"

using namespace sim;

// Owned by the input that made it, through input->made, so each handle lives until
// ProSurfacetessellationinputFree.
struct ProTessellationObject {
  GeomMesh mesh;
};

// The settings of surface tessellation and the tessellations made with them.
struct ProSurfacetessellationinputObject {
  // Left at 0, ProSurfaceTessellationGet uses kDefaultChordInAccuracies times the model's
  // accuracy.
  double chordHeight = 0;  // 0: from the surface's model
  double angleControl = 0.5;
  // Every tessellation made by ProSurfaceTessellationGet with this input.
  std::vector<std::unique_ptr<ProTessellationObject>> made;
};

namespace {

// The default facets lie within five times the model's accuracy of their
// surface.
constexpr double kDefaultChordInAccuracies = 5.0;

void Fill(const GeomMesh& mesh, ProTessellationRecord& record) {
  // Vertices and normals share one count, so mesh.normals must be at least as long as
  // mesh.vertices.
  record.vertexCount = static_cast<int>(mesh.vertices.size());
  // These arrays come from new[] and are released by Empty; the outer record array is released by
  // FreeArray.
  record.vertices = new ProVector[mesh.vertices.size()];
  record.normals = new ProVector[mesh.vertices.size()];
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    Copy(mesh.vertices[i].XYZ(), record.vertices[i]);
    Copy(mesh.normals[i].XYZ(), record.normals[i]);
  }
  record.facetCount = static_cast<int>(mesh.triangles.size());
  record.facets = new ProTriangle[mesh.triangles.size()];
  for (size_t i = 0; i < mesh.triangles.size(); ++i)
    for (int k = 0; k < 3; ++k) record.facets[i][k] = mesh.triangles[i][k];
}

// Points or vectors as an array the caller frees.
template <class V>
ProVector* VectorArray(const std::vector<V>& items) {
  ProVector* out = MakeArray<ProVector>(static_cast<int>(items.size()));
  for (size_t i = 0; i < items.size(); ++i) Copy(items[i].XYZ(), out[i]);
  return out;
}

void Empty(ProTessellationRecord& record) {
  delete[] record.vertices;
  delete[] record.normals;
  delete[] record.facets;
  // Resetting the record nulls its pointers, so a second Empty deletes only nulls, which is a
  // no-op.
  record = ProTessellationRecord{};
}

}  // namespace

ProError ProPartTessellate(ProSolid part, double chordHeight, double angleControl, bool includeQuilts,
                           ProTessellationRecord** records) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    GeomModelState* geometry = GeometryOf(part);
    // !(chordHeight > 0) also rejects NaN.
    if (!geometry || !records || !(chordHeight > 0)) return PRO_TK_BAD_INPUTS;
    // A copy, so appending quilt surfaces leaves the model's list unchanged; solid surfaces come
    // first, then each quilt's surfaces in order.
    std::vector<ProSurfaceObject*> surfaces = geometry->solidSurfaces;
    if (includeQuilts)
      for (ProQuiltObject* quilt : geometry->quilts) surfaces.insert(surfaces.end(), quilt->surfaces.begin(), quilt->surfaces.end());
    std::vector<std::vector<TopoDS_Face>> faces;
    for (ProSurfaceObject* surface : surfaces) faces.push_back(surface->faces);
    // meshes[s] belongs to surfaces[s].
    const std::vector<GeomMesh> meshes = MeshSurfaces(faces, {chordHeight, angleControl});
    std::vector<size_t> made;
    for (size_t s = 0; s < meshes.size(); ++s)
      if (!meshes[s].triangles.empty()) made.push_back(s);
    ProTessellationRecord* out = MakeArray<ProTessellationRecord>(static_cast<int>(made.size()));
    for (size_t r = 0; r < made.size(); ++r) {
      out[r].surface = surfaces[made[r]];
      Fill(meshes[made[r]], out[r]);
    }
    *records = out;
    return PRO_TK_NO_ERROR;
  });
}

ProError ProPartTessellationFree(ProTessellationRecord** records) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    // Only an array that IsLiveArray recognises is freed; anything else returns PRO_TK_BAD_INPUTS
    // before any record is touched.
    if (!records || !IsLiveArray(*records)) return PRO_TK_BAD_INPUTS;
    const int count = ArrayCount(*records);
    for (int r = 0; r < count; ++r) Empty((*records)[r]);
    FreeArray(*records);
    *records = nullptr;
    return PRO_TK_NO_ERROR;
  });
}

ProError ProSurfacetessellationinputAlloc(ProSurfaceTessellationInput* input) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!input) return PRO_TK_BAD_INPUTS;
    *input = new ProSurfacetessellationinputObject();
    // Registration lets IsGeomObject accept this handle in later calls.
    RegisterGeomObject(*input);
    return PRO_TK_NO_ERROR;
  });
}

ProError ProSurfacetessellationinputFree(ProSurfaceTessellationInput input) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!input || !IsGeomObject(input)) return PRO_TK_BAD_INPUTS;
    // Each tessellation is unregistered first; deleting the input then destroys them, which ends
    // their handles too.
    for (const auto& tessellation : input->made) UnregisterGeomObject(tessellation.get());
    UnregisterGeomObject(input);
    delete input;
    return PRO_TK_NO_ERROR;
  });
}

ProError ProSurfaceTessellationGet(ProSurface surface, ProSurfaceTessellationInput input,
                                   ProTessellation* tessellation) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!Live(surface) || !input || !IsGeomObject(input) || !tessellation) return PRO_TK_BAD_INPUTS;
    const double chord = input->chordHeight > 0 ? input->chordHeight
                                                : kDefaultChordInAccuracies * surface->model->State().Accuracy();
    auto made = std::make_unique<ProTessellationObject>();
    made->mesh = MeshSurface(surface->faces, {chord, input->angleControl});
    // An empty mesh is neither registered nor kept; made is destroyed on return.
    if (made->mesh.triangles.empty()) return PRO_TK_GENERAL_ERROR;
    RegisterGeomObject(made.get());
    *tessellation = made.get();
    // Ownership moves to the input, while the caller holds only the raw handle set above.
    input->made.push_back(std::move(made));
    return PRO_TK_NO_ERROR;
  });
}

ProError ProTessellationVerticesGet(ProTessellation tessellation, ProVector** vertices) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!tessellation || !IsGeomObject(tessellation) || !vertices) return PRO_TK_BAD_INPUTS;
    *vertices = VectorArray(tessellation->mesh.vertices);
    return PRO_TK_NO_ERROR;
  });
}

ProError ProTessellationNormalsGet(ProTessellation tessellation, ProVector** normals) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!tessellation || !IsGeomObject(tessellation) || !normals) return PRO_TK_BAD_INPUTS;
    *normals = VectorArray(tessellation->mesh.normals);
    return PRO_TK_NO_ERROR;
  });
}

ProError ProTessellationFacetsGet(ProTessellation tessellation, ProTriangle** facets) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!tessellation || !IsGeomObject(tessellation) || !facets) return PRO_TK_BAD_INPUTS;
    const auto& triangles = tessellation->mesh.triangles;
    // Each facet holds three vertex indices into the tessellation's vertex list.
    ProTriangle* out = MakeArray<ProTriangle>(static_cast<int>(triangles.size()));
    for (size_t i = 0; i < triangles.size(); ++i)
      for (int k = 0; k < 3; ++k) out[i][k] = triangles[i][k];
    *facets = out;
    return PRO_TK_NO_ERROR;
  });
}
