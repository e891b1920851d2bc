// Facets of surfaces and points along edges (internal to sim/creo). Meshes
// are made on copies of the faces, so that the model's own shapes carry no
// triangulation and the same request always gives the same facets.
#pragma once

#include <TopoDS_Face.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <array>
#include <vector>

#include "sim/creo/GeomCurveForm.h"

namespace sim {

// One surface's facets: triangles run counter-clockwise about the normals,
// which point out of the material.
struct GeomMesh {
  std::vector<gp_Pnt> vertices;
  std::vector<gp_Vec> normals;  // unit, one per vertex
  std::vector<std::array<int, 3>> triangles;
};

// How fine: the largest distance of a facet from its surface, and the angle
// control in [0, 1] (1 the finest).
struct GeomMeshQuality {
  double chordHeight = 0;
  double angleControl = 0.5;
};

// The angle control as the angular deflection OpenCASCADE's mesher takes.
double AngularDeflection(double angleControl);

// Meshes the face groups together (so shared edges agree) and gives one mesh
// per group.
std::vector<GeomMesh> MeshSurfaces(const std::vector<std::vector<TopoDS_Face>>& surfaces, const GeomMeshQuality& quality);
GeomMesh MeshSurface(const std::vector<TopoDS_Face>& faces, const GeomMeshQuality& quality);

// Points along the curve from t = 0 to t = 1, no further than the chord
// height from it.
std::vector<gp_Pnt> MeshCurve(const GeomCurveForm& curve, double chordHeight);

}  // namespace sim
