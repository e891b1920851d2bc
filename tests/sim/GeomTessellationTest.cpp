// Facets of parts, surfaces and edges: on their geometry, turned out of the
// material, one record per surface, the same every time.
#include "GeomTestSupport.h"

#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Builder.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Poly_Triangulation.hxx>
#include <TopoDS.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include <Poly_PolygonOnTriangulation.hxx>

#include <cstring>

#include <cmath>
#include <numeric>

#include "sim/creo/Array.h"
#include "sim/creo/GeomItems.h"
#include "sim/creo/GeomMesh.h"
#include "sim/creo/GeomModel.h"
#include "sim/creo/GeomModelState.h"
#include "sim/creo/SampleBracket.h"
#include "sim/creo/SampleParts.h"

namespace sim {
namespace {

// P turns a ProVector into a position and V turns it into a direction, so that distances, cross
// products and dot products below can use the geometry library's operators.
gp_Pnt P(const ProVector v) { return {v[0], v[1], v[2]}; }
gp_Vec V(const ProVector v) { return {v[0], v[1], v[2]}; }

// Groups of facets that share vertices.
int ConnectedGroups(int vertices, const ProTriangle* facets, int count) {
  // Union-find over vertex indices. Each vertex starts as its own root. Every facet joins its
  // three corners to the root of its first corner, and each group is counted once, by its root.
  // Vertices that no facet uses are left out. For example, facets {0,1,2} and {2,3,4} of five
  // vertices make one group, while {0,1,2} and {3,4,5} make two.
  std::vector<int> parent(static_cast<size_t>(vertices));
  std::iota(parent.begin(), parent.end(), 0);
  const auto find = [&](int x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  };
  std::vector<bool> used(static_cast<size_t>(vertices));
  for (int f = 0; f < count; ++f)
    for (int k = 0; k < 3; ++k) {
      // Every index is taken to lie in [0, vertices); the index is marked as used before joining,
      // so isolated vertices never count.
      used[facets[f][k]] = true;
      // For k == 0 this joins the root to itself, a no-op; corners 1 and 2 are hung under corner
      // 0's root.
      parent[find(facets[f][k])] = find(facets[f][0]);
    }
  int groups = 0;
  // A used vertex that is still its own root stands for exactly one group.
  for (int v = 0; v < vertices; ++v) groups += used[v] && find(v) == v;
  return groups;
}

TEST_F(GeomTest, APartTessellatesSurfaceBySurfaceOnItsGeometry) {
  Model& bracket = BuildBracket();
  const int arraysBefore = LiveArrayCount();
  const size_t solidSurfaces = SolidSurfaces(MdlOf(bracket)).size();
  for (bool quilts : {true, false}) {
    SCOPED_TRACE(quilts);
    ProTessellationRecord* records = nullptr;
    ASSERT_EQ(ProPartTessellate(MdlOf(bracket), 0.2, 0.55, quilts, &records), PRO_TK_NO_ERROR);
    int count = 0;
    ProArraySizeGet(records, &count);
    // One record per solid surface, plus a single extra record when quilts are asked for.
    EXPECT_EQ(static_cast<size_t>(count), solidSurfaces + (quilts ? 1 : 0));
    double facetArea = 0, surfaceArea = 0;
    for (int r = 0; r < count; ++r) {
      const ProTessellationRecord& record = records[r];
      ASSERT_GT(record.facetCount, 0);
      for (int v = 0; v < record.vertexCount; ++v) {
        // Each vertex must lie on its record's surface. Where Locate reports a nonzero outward
        // direction, the unit normal must point within about 2.6 degrees of it (cosine 0.999).
        const auto [distance, outward] = Locate(record.surface, P(record.vertices[v]));
        EXPECT_LT(distance, 1e-7);
        EXPECT_NEAR(V(record.normals[v]).Magnitude(), 1, 1e-9);
        if (outward.Magnitude() > 0) {
          EXPECT_GT(V(record.normals[v]).Dot(outward), 0.999);
        }
      }
      for (int f = 0; f < record.facetCount; ++f) {
        const ProTriangle& t = record.facets[f];
        for (int k = 0; k < 3; ++k) ASSERT_TRUE(t[k] >= 0 && t[k] < record.vertexCount);
        // The cross product of two edge vectors has a magnitude of twice the triangle's area, and
        // its direction follows the order of the corners.
        const gp_Vec area = gp_Vec(P(record.vertices[t[0]]), P(record.vertices[t[1]]))
                                .Crossed(gp_Vec(P(record.vertices[t[0]]), P(record.vertices[t[2]])));
        facetArea += area.Magnitude() / 2;
        // Counter-clockwise about the normals.
        const gp_Vec normal = V(record.normals[t[0]]) + V(record.normals[t[1]]) + V(record.normals[t[2]]);
        // Slivers whose cross product is near zero have no reliable direction, so their winding is
        // not checked.
        if (area.Magnitude() > 1e-9) {
          EXPECT_GT(area.Dot(normal), 0);
        }
      }
      double area = 0;
      ProSurfaceAreaEval(record.surface, &area);
      surfaceArea += area;
    }
    // The facets together must cover the summed surface areas to within 1%, across all records.
    EXPECT_NEAR(facetArea, surfaceArea, 0.01 * surfaceArea);
    ASSERT_EQ(ProPartTessellationFree(&records), PRO_TK_NO_ERROR);
    EXPECT_EQ(records, nullptr);
  }
  EXPECT_EQ(LiveArrayCount(), arraysBefore);
  ProTessellationRecord* records = nullptr;
  // A zero first argument is rejected before anything is made.
  EXPECT_EQ(ProPartTessellate(MdlOf(bracket), 0, 0.5, true, &records), PRO_TK_BAD_INPUTS);
  Model& empty = BuildQuiltPart(u"sheets");
  ASSERT_EQ(ProPartTessellate(MdlOf(empty), 2.0, 0.5, false, &records), PRO_TK_NO_ERROR);
  int count = -1;
  ProArraySizeGet(records, &count);
  // A part made only of sheets, tessellated without quilts, still answers with a valid empty array
  // rather than an error.
  EXPECT_EQ(count, 0) << "no solid and quilts left out: nothing to tessellate";
  ProPartTessellationFree(&records);
}

// Tessellating a surface twice with one input must give the same vertices, and its facets must
// form one connected patch per outer contour. Inner contours, the holes of the plate, do not split
// a patch.
TEST_F(GeomTest, ASurfaceTessellatesTheSameEveryTimeInOneGroupPerOuterContour) {
  Model& lumps = BuildTwoLumps(u"lumps");
  Model& plate = BuildPlateWithHoles(u"plate", 4);
  ProSurfaceTessellationInput input = nullptr;
  ASSERT_EQ(ProSurfacetessellationinputAlloc(&input), PRO_TK_NO_ERROR);
  for (Model* model : {&lumps, &plate})
    for (ProSurface surface : SolidSurfaces(MdlOf(*model))) {
      int outer = 0;
      for (ProContour contour : Contours(surface)) {
        int traversal = 0;
        ProContourTraversalGet(contour, &traversal);
        outer += traversal == PRO_CONTOUR_OUTER;
      }
      ProTessellation first = nullptr, second = nullptr;
      ASSERT_EQ(ProSurfaceTessellationGet(surface, input, &first), PRO_TK_NO_ERROR);
      ASSERT_EQ(ProSurfaceTessellationGet(surface, input, &second), PRO_TK_NO_ERROR);
      ProVector *vertices = nullptr, *normals = nullptr, *again = nullptr;
      ProTriangle* facets = nullptr;
      ASSERT_EQ(ProTessellationVerticesGet(first, &vertices), PRO_TK_NO_ERROR);
      ASSERT_EQ(ProTessellationNormalsGet(first, &normals), PRO_TK_NO_ERROR);
      ASSERT_EQ(ProTessellationFacetsGet(first, &facets), PRO_TK_NO_ERROR);
      ASSERT_EQ(ProTessellationVerticesGet(second, &again), PRO_TK_NO_ERROR);
      int vertexCount = 0, againCount = 0, facetCount = 0, normalCount = 0;
      ProArraySizeGet(vertices, &vertexCount);
      ProArraySizeGet(again, &againCount);
      ProArraySizeGet(facets, &facetCount);
      ProArraySizeGet(normals, &normalCount);
      ASSERT_EQ(vertexCount, againCount);
      EXPECT_EQ(normalCount, vertexCount);
      // Exact equality, not a tolerance: repeated calls must be fully deterministic.
      for (int v = 0; v < vertexCount; ++v) EXPECT_EQ(P(vertices[v]).Distance(P(again[v])), 0);
      EXPECT_EQ(ConnectedGroups(vertexCount, facets, facetCount), outer);
      ProArrayFree(&vertices);
      ProArrayFree(&normals);
      ProArrayFree(&facets);
      ProArrayFree(&again);
    }
  EXPECT_EQ(ProSurfacetessellationinputFree(input), PRO_TK_NO_ERROR);
}

// The mesher works on the faces side by side, on a copy of their topology;
// its facets are those it makes face after face on the library's own copy,
// to the last bit (split closed faces, seams and voids included), and the
// model's own faces and edges are left without facets.
TEST_F(GeomTest, SurfacesMeshedSideBySideGetTheFacetsOfAMeshingFaceAfterFace) {
  for (Model* model : {&BuildBracket(), &BuildPlateWithHoles(u"plate", 6),
                       &OpenStepPart(DataFile("brep-surface-kinds.step")), &OpenStepPart(DataFile("brep-hollow.step"))}) {
    std::vector<std::vector<TopoDS_Face>> surfaces;
    TopoDS_Compound all;
    BRep_Builder builder;
    builder.MakeCompound(all);
    for (const ProSurfaceObject* surface : model->Geometry().State().solidSurfaces) {
      surfaces.push_back(surface->faces);
      for (const TopoDS_Face& face : surface->faces) builder.Add(all, face);
    }
    const GeomMeshQuality quality{0.05, 0.5};
    const std::vector<GeomMesh> meshes = MeshSurfaces(surfaces, quality);
    // The copy takes new geometry but no mesh, so the reference meshing below starts bare and
    // never touches the model's faces.
    BRepBuilderAPI_Copy copy(all, true, false);
    // The reference mesher runs serially with an absolute chord height, and its angle comes from
    // the same conversion the session uses.
    BRepMesh_IncrementalMesh serial(copy.Shape(), quality.chordHeight, false, AngularDeflection(quality.angleControl),
                                    false);
    ASSERT_EQ(meshes.size(), surfaces.size());
    size_t facets = 0;
    for (size_t s = 0; s < surfaces.size(); ++s) {
      size_t vertex = 0, facet = 0;
      for (const TopoDS_Face& face : surfaces[s]) {
        TopLoc_Location location;
        const Handle(Poly_Triangulation) mesh =
            BRep_Tool::Triangulation(TopoDS::Face(copy.ModifiedShape(face)), location);
        if (mesh.IsNull()) continue;  // a face the mesher leaves bare leaves no facets in ours either
        const bool reversed = face.Orientation() == TopAbs_REVERSED;
        // Each face's vertices follow those of the earlier faces of its surface, so its 1-based
        // node numbers shift by this offset minus one. If the first face has 12 nodes, node 1 of
        // the second face becomes index 12.
        const int offset = static_cast<int>(vertex);
        for (int i = 1; i <= mesh->NbNodes(); ++i, ++vertex) {
          ASSERT_LT(vertex, meshes[s].vertices.size());
          const gp_Pnt expected = mesh->Node(i).Transformed(location.Transformation());
          // The bytes are compared, so the coordinates must match to the last bit, not within a
          // tolerance.
          ASSERT_EQ(std::memcmp(&meshes[s].vertices[vertex], &expected, sizeof expected), 0) << "surface " << s;
        }
        for (int i = 1; i <= mesh->NbTriangles(); ++i, ++facet) {
          int a, b, c;
          mesh->Triangle(i).Get(a, b, c);
          // On a reversed face, swapping two corners flips the winding so that the facet turns the
          // way the face is used in the solid.
          if (reversed) std::swap(b, c);
          ASSERT_LT(facet, meshes[s].triangles.size());
          EXPECT_EQ(meshes[s].triangles[facet], (std::array<int, 3>{offset + a - 1, offset + b - 1, offset + c - 1}));
        }
      }
      EXPECT_EQ(vertex, meshes[s].vertices.size());
      EXPECT_EQ(facet, meshes[s].triangles.size());
      facets += facet;
    }
    EXPECT_GT(facets, 100u);
    // The faces handed to MeshSurfaces must come back without a triangulation, and their edges
    // without a polygon on one.
    for (TopExp_Explorer face(all, TopAbs_FACE); face.More(); face.Next()) {
      TopLoc_Location location;
      EXPECT_TRUE(BRep_Tool::Triangulation(TopoDS::Face(face.Current()), location).IsNull());
      for (TopExp_Explorer edge(face.Current(), TopAbs_EDGE); edge.More(); edge.Next()) {
        Handle(Poly_PolygonOnTriangulation) polygon;
        Handle(Poly_Triangulation) triangulation;
        // The final 1 asks for the edge's first polygon-on-triangulation.
        BRep_Tool::PolygonOnTriangulation(TopoDS::Edge(edge.Current()), polygon, triangulation, location, 1);
        EXPECT_TRUE(polygon.IsNull());
      }
    }
  }
}

// An edge's polyline starts and ends at the points the edge evaluates at parameters 0 and 1. A
// line is just its two ends, an arc has at least one point in between, and every point projects
// back onto the edge.
TEST_F(GeomTest, AnEdgeTessellatesFromItsStartToItsEnd) {
  Model& bracket = BuildBracket();
  for (ProEdge edge : EdgesOf(SolidSurfaces(MdlOf(bracket)))) {
    ProVector* points = nullptr;
    int count = 0;
    ASSERT_EQ(ProEdgeTessellationGet(edge, &points, &count), PRO_TK_NO_ERROR);
    ASSERT_GE(count, 2);
    ProVector start, end;
    ProEdgeXyzdataEval(edge, 0, start, nullptr, nullptr);
    ProEdgeXyzdataEval(edge, 1, end, nullptr, nullptr);
    EXPECT_LT(P(points[0]).Distance(P(start)), 1e-9);
    EXPECT_LT(P(points[count - 1]).Distance(P(end)), 1e-9);
    int type = 0;
    ProEdgeTypeGet(edge, &type);
    if (type == PRO_CURVE_LINE) {
      EXPECT_EQ(count, 2);
    } else if (type == PRO_CURVE_ARC) {
      EXPECT_GT(count, 2);
    }
    for (int i = 0; i < count; ++i) {
      double t = 0;
      // Each point is mapped to a parameter and evaluated again. A point off the edge would
      // evaluate elsewhere and fail the distance check.
      ProEdgeParamEval(edge, points[i], &t);
      ProVector on;
      ProEdgeXyzdataEval(edge, t, on, nullptr, nullptr);
      EXPECT_LT(P(on).Distance(P(points[i])), 1e-7) << "on the edge";
    }
    ProArrayFree(&points);
  }
}

}  // namespace
}  // namespace sim
