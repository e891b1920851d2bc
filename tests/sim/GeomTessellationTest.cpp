// Facets of parts, surfaces and edges: on their geometry, turned out of the
// material, one record per surface, the same every time.
#include "GeomTestSupport.h"

#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomLProp_SLProps.hxx>

#include <cmath>
#include <numeric>

#include "sim/creo/Array.h"
#include "sim/creo/GeomItems.h"
#include "sim/creo/SampleBracket.h"
#include "sim/creo/SampleParts.h"

namespace sim {
namespace {

gp_Pnt P(const ProVector v) { return {v[0], v[1], v[2]}; }
gp_Vec V(const ProVector v) { return {v[0], v[1], v[2]}; }

// Groups of facets that share vertices.
int ConnectedGroups(int vertices, const ProTriangle* facets, int count) {
  std::vector<int> parent(static_cast<size_t>(vertices));
  std::iota(parent.begin(), parent.end(), 0);
  const auto find = [&](int x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  };
  std::vector<bool> used(static_cast<size_t>(vertices));
  for (int f = 0; f < count; ++f)
    for (int k = 0; k < 3; ++k) {
      used[facets[f][k]] = true;
      parent[find(facets[f][k])] = find(facets[f][0]);
    }
  int groups = 0;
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
    EXPECT_EQ(static_cast<size_t>(count), solidSurfaces + (quilts ? 1 : 0));
    double facetArea = 0, surfaceArea = 0;
    for (int r = 0; r < count; ++r) {
      const ProTessellationRecord& record = records[r];
      ASSERT_GT(record.facetCount, 0);
      for (int v = 0; v < record.vertexCount; ++v) {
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
        const gp_Vec area = gp_Vec(P(record.vertices[t[0]]), P(record.vertices[t[1]]))
                                .Crossed(gp_Vec(P(record.vertices[t[0]]), P(record.vertices[t[2]])));
        facetArea += area.Magnitude() / 2;
        // Counter-clockwise about the normals.
        const gp_Vec normal = V(record.normals[t[0]]) + V(record.normals[t[1]]) + V(record.normals[t[2]]);
        if (area.Magnitude() > 1e-9) {
          EXPECT_GT(area.Dot(normal), 0);
        }
      }
      double area = 0;
      ProSurfaceAreaEval(record.surface, &area);
      surfaceArea += area;
    }
    EXPECT_NEAR(facetArea, surfaceArea, 0.01 * surfaceArea);
    ASSERT_EQ(ProPartTessellationFree(&records), PRO_TK_NO_ERROR);
    EXPECT_EQ(records, nullptr);
  }
  EXPECT_EQ(LiveArrayCount(), arraysBefore);
  ProTessellationRecord* records = nullptr;
  EXPECT_EQ(ProPartTessellate(MdlOf(bracket), 0, 0.5, true, &records), PRO_TK_BAD_INPUTS);
  Model& empty = BuildQuiltPart(u"sheets");
  ASSERT_EQ(ProPartTessellate(MdlOf(empty), 2.0, 0.5, false, &records), PRO_TK_NO_ERROR);
  int count = -1;
  ProArraySizeGet(records, &count);
  EXPECT_EQ(count, 0) << "no solid and quilts left out: nothing to tessellate";
  ProPartTessellationFree(&records);
}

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
      for (int v = 0; v < vertexCount; ++v) EXPECT_EQ(P(vertices[v]).Distance(P(again[v])), 0);
      EXPECT_EQ(ConnectedGroups(vertexCount, facets, facetCount), outer);
      ProArrayFree(&vertices);
      ProArrayFree(&normals);
      ProArrayFree(&facets);
      ProArrayFree(&again);
    }
  EXPECT_EQ(ProSurfacetessellationinputFree(input), PRO_TK_NO_ERROR);
}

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
