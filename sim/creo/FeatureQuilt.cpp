/*
 * Makes quilts, open surfaces that go into the build state's quilt list instead of being united
 * with the solid. The three kinds are a trimmed B-spline surface from a grid of poles, a polyline
 * or spline profile swept along a direction, and a spline profile revolved about an axis. Each
 * step checks its recipe and resolves its values through the lookup. It then appends the shape
 * with the current feature and the recipe's name.
 */
#include "sim/creo/FeatureQuilt.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Wire.hxx>

#include <cmath>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include "sim/creo/GeomBuildState.h"
#include "sim/creo/GeomError.h"
#include "sim/creo/GeomGuard.h"
#include "sim/creo/FeatureShapes.h"

namespace sim {
namespace {

// Clamped uniform knots for the pole count and degree.
void UniformKnots(int poles, int degree, TColStd_Array1OfReal& knots, TColStd_Array1OfInteger& multiplicities) {
  // The clamped end knots carry degree + 1 each, so a total multiplicity of poles + degree + 1
  // leaves poles - degree + 1 distinct knots. For example, 4 poles of degree 3 give knots 0 and 1
  // with multiplicities 4 and 4, and 5 poles give 0, 0.5 and 1 with 4, 1 and 4.
  const int count = poles - degree + 1;
  // The arrays are reallocated without keeping their old contents, so the caller's starting size
  // doesn't matter.
  knots.Resize(1, count, false);
  multiplicities.Resize(1, count, false);
  for (int i = 1; i <= count; ++i) {
    // count is at least 2 here because the caller demands more poles than the degree, so the
    // division never meets zero.
    knots(i) = static_cast<double>(i - 1) / (count - 1);
    multiplicities(i) = (i == 1 || i == count) ? degree + 1 : 1;
  }
}

}  // namespace

GeomStep FeatureSplineQuilt(FeatureSplineQuiltRecipe recipe) {
  return [recipe](GeomBuild& build, const GeomValueLookup& lookup) {
    AsGeomError([&] {
      // Each direction needs more poles than its degree and a degree of at least 1, and the pole
      // list has to fill the whole grid.
      if (recipe.uCount <= recipe.uDegree || recipe.vCount <= recipe.vDegree || recipe.uDegree < 1 || recipe.vDegree < 1 ||
          static_cast<int>(recipe.poles.size()) != recipe.uCount * recipe.vCount)
        throw GeomError("a spline surface with the wrong number of poles");
      // Weights are all or nothing: an empty list makes every weight 1 and picks the non-rational
      // constructor below.
      if (!recipe.weights.empty() && recipe.weights.size() != recipe.poles.size())
        throw GeomError("a spline surface with the wrong number of weights");
      TColgp_Array2OfPnt poles(1, recipe.uCount, 1, recipe.vCount);
      TColStd_Array2OfReal weights(1, recipe.uCount, 1, recipe.vCount);
      for (int i = 0; i < recipe.uCount; ++i)
        for (int j = 0; j < recipe.vCount; ++j) {
          // Poles are read u-major, so pole (i, j) of a 4 by 3 grid sits at i * 3 + j.
          const size_t k = static_cast<size_t>(i * recipe.vCount + j);
          poles(i + 1, j + 1) = ResolvePoint(recipe.poles[k], lookup);
          // ResolveLength keeps every given weight positive and finite.
          weights(i + 1, j + 1) = recipe.weights.empty() ? 1.0 : ResolveLength(recipe.weights[k], lookup, "a weight");
        }
      // The size 2 doesn't last, since UniformKnots resizes all four arrays.
      TColStd_Array1OfReal uKnots(1, 2), vKnots(1, 2);
      TColStd_Array1OfInteger uMults(1, 2), vMults(1, 2);
      UniformKnots(recipe.uCount, recipe.uDegree, uKnots, uMults);
      UniformKnots(recipe.vCount, recipe.vDegree, vKnots, vMults);
      Handle(Geom_BSplineSurface) surface =
          recipe.weights.empty()
              ? new Geom_BSplineSurface(poles, uKnots, vKnots, uMults, vMults, recipe.uDegree, recipe.vDegree)
              : new Geom_BSplineSurface(poles, weights, uKnots, vKnots, uMults, vMults, recipe.uDegree, recipe.vDegree);
      // The trim bounds are parameters within the knot range [0, 1]; bounds the face builder can't
      // use leave it not done.
      BRepBuilderAPI_MakeFace face(surface, recipe.trim[0], recipe.trim[1], recipe.trim[2], recipe.trim[3], 1e-7);
      if (!face.IsDone()) throw GeomError("a spline surface that can't be trimmed");
      build.State().quilts.push_back({build.CurrentFeature(), face.Face(), recipe.name});
    });
  };
}

GeomStep FeatureSheet(FeatureSheetRecipe recipe) {
  return [recipe](GeomBuild& build, const GeomValueLookup& lookup) {
    AsGeomError([&] {
      const auto points = ResolvePoints(recipe.profile, lookup);
      if (points.size() < 2) throw GeomError("a sheet needs two points");
      const gp_Vec sweep = gp_Vec(ResolveDirection(recipe.direction, lookup)) * ResolveLength(recipe.depth, lookup, "the depth");
      // A polyline profile gives one planar face per segment, while a smooth profile becomes a
      // single spline edge and so a single swept face.
      const TopoDS_Shape profile = recipe.smooth ? TopoDS_Shape(SplineEdge(points)) : TopoDS_Shape(PolygonWire(points, false));
      BRepPrimAPI_MakePrism prism(profile, sweep);
      if (!prism.IsDone()) throw GeomError("a sheet that can't be made");
      build.State().quilts.push_back({build.CurrentFeature(), prism.Shape(), recipe.name});
    });
  };
}

GeomStep FeatureRevolvedSheet(FeatureRevolvedSheetRecipe recipe) {
  return [recipe](GeomBuild& build, const GeomValueLookup& lookup) {
    AsGeomError([&] {
      const gp_Ax1 axis(ResolvePoint(recipe.axisOrigin, lookup), ResolveDirection(recipe.axisDirection, lookup));
      const double angle = ResolveLength(recipe.angle, lookup, "the angle");
      // ResolveLength has already refused zero and negative angles, so the angle lies in (0, 360]
      // before it is turned into radians.
      if (angle > 360.0) throw GeomError("a revolution beyond a full turn");
      // The profile is always a spline here, so it needs at least two points.
      BRepPrimAPI_MakeRevol revolve(SplineEdge(ResolvePoints(recipe.profile, lookup)), axis, angle * M_PI / 180.0);
      if (!revolve.IsDone()) throw GeomError("a revolved sheet that can't be made");
      build.State().quilts.push_back({build.CurrentFeature(), revolve.Shape(), recipe.name});
    });
  };
}

}  // namespace sim
