// One surface's facets (or several surfaces' facets joined): vertices with
// their normals and triangles of vertex indices. A mesh owns its arrays, so
// an evaluator that keeps one answers after the TOOLKIT's tessellation it was
// copied from is freed.
#pragma once

#include <array>
#include <vector>

#include "creo/Handles.h"
#include "creo/Tessellation.h"

struct TessMesh {
  using Triple = std::array<double, 3>;
  using Triangle = std::array<int, 3>;

  // Null once meshes of several surfaces are joined.
  ProSurface surface = nullptr;
  std::vector<Triple> vertices;
  std::vector<Triple> normals;  // one per vertex
  std::vector<Triangle> triangles;

  // A copy of one record of ProPartTessellate. A count the record's arrays
  // don't back (negative, or arrays missing) is taken as none.
  static TessMesh CopyOf(const ProTessellationRecord& record);

  // Joins the other mesh after this one: its vertices and normals follow
  // ours, its triangles index them past our vertices.
  void Append(const TessMesh& other);

  int VertexCount() const { return static_cast<int>(vertices.size()); }
  int TriangleCount() const { return static_cast<int>(triangles.size()); }
  // Every triangle names vertices of this mesh.
  bool IndicesValid() const;
};
