/*
 * Turns groups of faces into triangle meshes and curves into point runs. MeshSurfaces puts every
 * face into one compound, copies its topology, and meshes the copy once, so edges shared between
 * groups get the same nodes. AppendFace then reads each copied face's triangulation into its
 * group's mesh, with vertices, normals and shifted indices. MeshCurve samples a curve form by
 * tangential deflection. Both refuse a chord height that is not positive, including NaN, with a
 * GeomError.
 */
#include "sim/creo/GeomMesh.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Poly_Triangulation.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <algorithm>
#include <cmath>

#include "sim/creo/GeomError.h"
#include "sim/creo/GeomTopologyCopy.h"

namespace sim {
namespace {

// A face the mesher left without a triangulation adds nothing. Nodes are moved by the face's
// location, and normals come from the surface derivatives at each UV node.
void AppendFace(const TopoDS_Face& face, GeomMesh& mesh) {
  TopLoc_Location location;
  const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
  if (triangulation.IsNull()) return;
  const gp_Trsf transform = location.Transformation();
  // For a reversed face, both the normal and the winding are reversed. This keeps triangles
  // counter-clockwise about normals that point out of the material.
  const bool reversed = face.Orientation() == TopAbs_REVERSED;
  // Triangulation indices start at 1, so node i becomes offset + i - 1. For example, with 10
  // vertices already stored, node 1 is vertex 10.
  const int offset = static_cast<int>(mesh.vertices.size());
  BRepAdaptor_Surface surface(face, false);
  for (int i = 1; i <= triangulation->NbNodes(); ++i) {
    mesh.vertices.push_back(triangulation->Node(i).Transformed(transform));
    gp_Vec normal;
    // Without UV nodes the normal stays zero and is later taken from the facets.
    if (triangulation->HasUVNodes()) {
      gp_Pnt p;
      gp_Vec du, dv;
      const gp_Pnt2d uv = triangulation->UVNode(i);
      surface.D1(uv.X(), uv.Y(), p, du, dv);
      normal = du.Crossed(dv);
    }
    // A vanishing cross product of the derivatives, as at a degenerate point, leaves a zero normal
    // to be filled in from the facets.
    if (normal.Magnitude() < 1e-12) normal = gp_Vec();
    else normal.Normalize();
    if (reversed) normal.Reverse();
    mesh.normals.push_back(normal);
  }
  // One sum per node of its facets' cross products, whose length is twice the facet's area, so
  // larger facets weigh more.
  std::vector<gp_Vec> sums(static_cast<size_t>(triangulation->NbNodes()));
  for (int i = 1; i <= triangulation->NbTriangles(); ++i) {
    int a, b, c;
    triangulation->Triangle(i).Get(a, b, c);
    // The swap runs before the cross product, so the facet vector points the same way as the
    // reversed normals.
    if (reversed) std::swap(b, c);
    mesh.triangles.push_back({offset + a - 1, offset + b - 1, offset + c - 1});
    const gp_Vec area = gp_Vec(mesh.vertices[offset + a - 1], mesh.vertices[offset + b - 1])
                            .Crossed(gp_Vec(mesh.vertices[offset + a - 1], mesh.vertices[offset + c - 1]));
    for (int k : {a, b, c}) sums[static_cast<size_t>(k - 1)] += area;
  }
  // Where the surface has no normal (a cone's apex) the facets around give it.
  for (size_t k = 0; k < sums.size(); ++k) {
    gp_Vec& normal = mesh.normals[static_cast<size_t>(offset) + k];
    // Only zero normals are replaced. The threshold avoids normalising a zero sum, so a node whose
    // facets are all degenerate keeps a zero normal.
    if (normal.Magnitude() == 0 && sums[k].Magnitude() > 1e-300) normal = sums[k].Normalized();
  }
}

}  // namespace

// The angle control of the CAD program in [0, 1]: 0 allows 0.6 rad between
// facets, 1 only 0.1 rad.
double AngularDeflection(double angleControl) { return 0.6 - 0.5 * std::clamp(angleControl, 0.0, 1.0); }

std::vector<GeomMesh> MeshSurfaces(const std::vector<std::vector<TopoDS_Face>>& surfaces, const GeomMeshQuality& quality) {
  // Written as !(x > 0) so that NaN is refused as well.
  if (!(quality.chordHeight > 0)) throw GeomError("a chord height must be positive");
  TopoDS_Compound all;
  BRep_Builder builder;
  builder.MakeCompound(all);
  for (const auto& faces : surfaces)
    for (const auto& face : faces) builder.Add(all, face);
  // The faces' topology is copied, so that the model's own shapes never hold
  // facets; their surfaces and curves are shared, not copied.
  const GeomTopologyCopy copy(all);
  // The mesher meshes the faces side by side.
  BRepMesh_IncrementalMesh mesher(copy.Shape(), quality.chordHeight, false, AngularDeflection(quality.angleControl), true);
  // One mesh per group, in order; a group with no faces gives an empty mesh.
  std::vector<GeomMesh> meshes(surfaces.size());
  // Copied maps each original face to its meshed copy. A face listed in two groups is appended to
  // both.
  for (size_t s = 0; s < surfaces.size(); ++s)
    for (const auto& face : surfaces[s]) AppendFace(TopoDS::Face(copy.Copied(face)), meshes[s]);
  return meshes;
}

GeomMesh MeshSurface(const std::vector<TopoDS_Face>& faces, const GeomMeshQuality& quality) {
  // A one-group call of MeshSurfaces, so a single surface is meshed the same way.
  return std::move(MeshSurfaces({faces}, quality).front());
}

std::vector<gp_Pnt> MeshCurve(const GeomCurveForm& curve, double chordHeight) {
  if (!(chordHeight > 0)) throw GeomError("a chord height must be positive");
  GeomAdaptor_Curve adaptor(curve.Curve(), curve.First(), curve.Last());
  // The angular deflection is fixed at the middle control 0.5, that is 0.35 rad, and at least 2
  // points are asked for.
  GCPnts_TangentialDeflection sampler(adaptor, curve.First(), curve.Last(), AngularDeflection(0.5), chordHeight, 2);
  std::vector<gp_Pnt> points;
  for (int i = 1; i <= sampler.NbPoints(); ++i) points.push_back(sampler.Value(i));
  // A reversed form runs its curve backwards, so the points are reversed to follow the form.
  if (curve.Reversed()) std::reverse(points.begin(), points.end());
  return points;
}

}  // namespace sim
