/*
 * Builds datum geometry as deferred steps. Each function captures its inputs by value and returns
 * a GeomStep. When that step runs with a value lookup, it resolves the points and values and
 * appends a curve, points or a coordinate system to the build state, tagged with the feature the
 * build is currently on. None of these steps touch the solid, so they don't change what the solid
 * features build.
 */
#include "sim/creo/FeatureDatum.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Geom_Circle.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include "sim/creo/GeomBuildState.h"
#include "sim/creo/GeomError.h"
#include "sim/creo/GeomGuard.h"
#include "sim/creo/FeatureShapes.h"

namespace sim {
namespace {

// Each curve records the current feature id, so BeginFeature has to have been called for the
// owning feature before the step runs.
void AddCurve(GeomBuild& build, const TopoDS_Shape& shape, const std::u16string& name) {
  build.State().curves.push_back({build.CurrentFeature(), shape, name});
}

}  // namespace

GeomStep FeatureDatumLine(FeaturePoint from, FeaturePoint to, std::u16string name) {
  return [=](GeomBuild& build, const GeomValueLookup& lookup) {
    AsGeomError([&] {
      // Coincident end points give an edge of no length, which the edge builder reports as not
      // done.
      BRepBuilderAPI_MakeEdge edge(ResolvePoint(from, lookup), ResolvePoint(to, lookup));
      if (!edge.IsDone()) throw GeomError("a datum line of no length");
      AddCurve(build, edge.Edge(), name);
    });
  };
}

GeomStep FeatureDatumArc(FeaturePoint start, FeaturePoint middle, FeaturePoint end, std::u16string name) {
  return [=](GeomBuild& build, const GeomValueLookup& lookup) {
    AsGeomError([&] {
      // Three points on one line define no circle, so the arc builder fails; otherwise the arc
      // runs from start to end by way of middle.
      GC_MakeArcOfCircle arc(ResolvePoint(start, lookup), ResolvePoint(middle, lookup), ResolvePoint(end, lookup));
      if (!arc.IsDone()) throw GeomError("a datum arc through points in a line");
      AddCurve(build, BRepBuilderAPI_MakeEdge(arc.Value()).Edge(), name);
    });
  };
}

GeomStep FeatureDatumCircle(FeaturePoint centre, FeaturePoint normal, FeatureValue radius, std::u16string name) {
  return [=](GeomBuild& build, const GeomValueLookup& lookup) {
    AsGeomError([&] {
      // gp_Ax2 built from a point and a direction chooses its own x axis, so only the normal fixes
      // the circle's plane. A zero normal or a radius that isn't positive throws before any edge
      // is made.
      const gp_Circ circle(gp_Ax2(ResolvePoint(centre, lookup), ResolveDirection(normal, lookup)),
                           ResolveLength(radius, lookup, "the radius"));
      AddCurve(build, BRepBuilderAPI_MakeEdge(circle).Edge(), name);
    });
  };
}

GeomStep FeatureDatumSpline(std::vector<FeaturePoint> through, std::u16string name) {
  return [=](GeomBuild& build, const GeomValueLookup& lookup) {
    AsGeomError([&] {
      AddCurve(build, SplineEdge(ResolvePoints(through, lookup)), name);
    });
  };
}

GeomStep FeatureDatumPolyline(std::vector<FeaturePoint> points, std::u16string name) {
  return [=](GeomBuild& build, const GeomValueLookup& lookup) {
    AsGeomError([&] {
      const auto resolved = ResolvePoints(points, lookup);
      // Three points give two segments, the fewest a composite curve takes; the wire is left open.
      if (resolved.size() < 3) throw GeomError("a composite curve needs two segments");
      AddCurve(build, PolygonWire(resolved, false), name);
    });
  };
}

GeomStep FeatureDatumPoints(std::vector<std::pair<std::u16string, FeaturePoint>> points) {
  return [=](GeomBuild& build, const GeomValueLookup& lookup) {
    AsGeomError([&] {
      // Points are appended one by one, so a point that fails to resolve stops the loop after the
      // earlier ones were added; an empty list adds nothing.
      for (const auto& [name, point] : points)
        build.State().points.push_back({build.CurrentFeature(), ResolvePoint(point, lookup), name});
    });
  };
}

GeomStep FeatureDatumCsys(FeaturePoint origin, FeaturePoint xAxis, FeaturePoint zAxis, std::u16string name) {
  return [=](GeomBuild& build, const GeomValueLookup& lookup) {
    AsGeomError([&] {
      const gp_Dir z = ResolveDirection(zAxis, lookup);
      const gp_Dir x = ResolveDirection(xAxis, lookup);
      // When x and z are parallel within 1e-9 radians, there is no way to make x square to z, so
      // the pair is refused before the axis system is built.
      if (x.IsParallel(z, 1e-9)) throw GeomError("a coordinate system with parallel axes");
      build.State().csys.push_back({build.CurrentFeature(), gp_Ax2(ResolvePoint(origin, lookup), z, x), name});
    });
  };
}

}  // namespace sim
