/*
 * Rounds edges of the current solid. Each recipe point picks the solid's nearest edge, and all
 * picked edges get one radius in a single fillet. The result replaces the solid through the build
 * state, so the round's new faces are labelled per edge.
 */
#include "sim/creo/FeatureRound.h"

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <vector>

#include "sim/creo/GeomBuildState.h"
#include "sim/creo/GeomError.h"
#include "sim/creo/GeomGuard.h"
#include "sim/creo/FeatureShapes.h"

namespace sim {
namespace {

// Measures the point against every edge of the solid in map order and keeps the closest; on a tie,
// the edge met first wins.
TopoDS_Edge NearestEdge(const TopoDS_Shape& solid, const gp_Pnt& point) {
  TopTools_IndexedMapOfShape edges;
  TopExp::MapShapes(solid, TopAbs_EDGE, edges);
  const TopoDS_Vertex probe = BRepBuilderAPI_MakeVertex(point);
  TopoDS_Edge nearest;
  double best = 0;
  for (int i = 1; i <= edges.Extent(); ++i) {
    const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
    // Degenerated edges, such as a sphere's poles, have no curve to round and are skipped.
    if (BRep_Tool::Degenerated(edge)) continue;
    BRepExtrema_DistShapeShape distance(probe, edge);
    if (!distance.IsDone()) continue;
    // The first measurable edge sets best, so the starting value of best is never compared.
    if (nearest.IsNull() || distance.Value() < best) {
      nearest = edge;
      best = distance.Value();
    }
  }
  if (nearest.IsNull()) throw GeomError("no edge to round");
  return nearest;
}

}  // namespace

GeomStep FeatureRound(FeatureRoundRecipe recipe) {
  return [recipe](GeomBuild& build, const GeomValueLookup& lookup) {
    AsGeomError([&] {
      GeomBuildState& state = build.State();
      // Solid() joins included solids and applies any pending cuts first, so the round sees every
      // earlier feature.
      const TopoDS_Shape& solid = state.Solid();
      if (solid.IsNull()) throw GeomError("nothing to round");
      const double radius = ResolveLength(recipe.radius, lookup, "the radius");
      BRepFilletAPI_MakeFillet fillet(solid);
      std::vector<TopoDS_Shape> rounded;
      for (const FeaturePoint& near : recipe.near) {
        rounded.push_back(NearestEdge(solid, ResolvePoint(near, lookup)));
        fillet.Add(radius, TopoDS::Edge(rounded.back()));
      }
      fillet.Build();
      if (!fillet.IsDone()) throw GeomError("a round that can't be made");
      // Each rounded edge names the round's surfaces along it.
      state.Replace(fillet, rounded);
    });
  };
}

}  // namespace sim
