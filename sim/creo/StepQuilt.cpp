/*
 * Makes geometry steps that capture their spec by value and, when the build runs them, resolve its
 * values through the lookup, make an OpenCASCADE face or sheet and add it to the build's quilts
 * under the current feature. Each body runs inside AsGeomError, and the checks that throw
 * GeomError come before any surface is made. A spline surface gets clamped uniform knots in both
 * directions. A sheet is a profile swept along a vector, and a revolved sheet is a spline profile
 * turned about an axis.
 */
#include "sim/creo/StepQuilt.h"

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
#include "sim/creo/StepShapes.h"

namespace sim {
namespace {

// Clamped uniform knots for the pole count and degree.
void UniformKnots(int poles, int degree, TColStd_Array1OfReal& knots, TColStd_Array1OfInteger& multiplicities) {
  // A clamped B-spline needs poles - degree + 1 distinct knots. With 5 poles of degree 3 the knots
  // are 0, 0.5 and 1, with multiplicities 4, 1 and 4, which add up to poles + degree + 1.
  const int count = poles - degree + 1;
  knots.Resize(1, count, false);
  multiplicities.Resize(1, count, false);
  for (int i = 1; i <= count; ++i) {
    knots(i) = static_cast<double>(i - 1) / (count - 1);
    multiplicities(i) = (i == 1 || i == count) ? degree + 1 : 1;
  }
}

}  // namespace

GeomStep StepSplineQuilt(StepSplineQuiltSpec spec) {
  return [spec](GeomBuild& build, const GeomValueLookup& lookup) {
    AsGeomError([&] {
      // Each direction needs more poles than its degree, so UniformKnots always gets at least two
      // knots and never divides by zero.
      if (spec.uCount <= spec.uDegree || spec.vCount <= spec.vDegree || spec.uDegree < 1 || spec.vDegree < 1 ||
          static_cast<int>(spec.poles.size()) != spec.uCount * spec.vCount)
        throw GeomError("a spline surface with the wrong number of poles");
      if (!spec.weights.empty() && spec.weights.size() != spec.poles.size())
        throw GeomError("a spline surface with the wrong number of weights");
      TColgp_Array2OfPnt poles(1, spec.uCount, 1, spec.vCount);
      TColStd_Array2OfReal weights(1, spec.uCount, 1, spec.vCount);
      for (int i = 0; i < spec.uCount; ++i)
        for (int j = 0; j < spec.vCount; ++j) {
          // The poles are listed row by row in u: with vCount 4, pole (i 1, j 2) sits at 6.
          const size_t k = static_cast<size_t>(i * spec.vCount + j);
          poles(i + 1, j + 1) = ResolvePoint(spec.poles[k], lookup);
          // Without weights, every weight is 1.0 and the unweighted surface is made below.
          weights(i + 1, j + 1) = spec.weights.empty() ? 1.0 : ResolveLength(spec.weights[k], lookup, "a weight");
        }
      // Sized 2 only so that they exist; UniformKnots resizes them.
      TColStd_Array1OfReal uKnots(1, 2), vKnots(1, 2);
      TColStd_Array1OfInteger uMults(1, 2), vMults(1, 2);
      UniformKnots(spec.uCount, spec.uDegree, uKnots, uMults);
      UniformKnots(spec.vCount, spec.vDegree, vKnots, vMults);
      Handle(Geom_BSplineSurface) surface =
          spec.weights.empty()
              ? new Geom_BSplineSurface(poles, uKnots, vKnots, uMults, vMults, spec.uDegree, spec.vDegree)
              : new Geom_BSplineSurface(poles, weights, uKnots, vKnots, uMults, vMults, spec.uDegree, spec.vDegree);
      // The trim gives the u range and then the v range on the surface, with 1e-7 as the tolerance
      // for degenerate edges.
      BRepBuilderAPI_MakeFace face(surface, spec.trim[0], spec.trim[1], spec.trim[2], spec.trim[3], 1e-7);
      if (!face.IsDone()) throw GeomError("a spline surface that can't be trimmed");
      build.State().quilts.push_back({build.CurrentFeature(), face.Face(), spec.name});
    });
  };
}

GeomStep StepSheet(StepSheetSpec spec) {
  return [spec](GeomBuild& build, const GeomValueLookup& lookup) {
    AsGeomError([&] {
      const auto points = ResolvePoints(spec.profile, lookup);
      if (points.size() < 2) throw GeomError("a sheet needs two points");
      // The depth scales the resolved direction into the sweep vector.
      const gp_Vec sweep = gp_Vec(ResolveDirection(spec.direction, lookup)) * ResolveLength(spec.depth, lookup, "the depth");
      const TopoDS_Shape profile = spec.smooth ? TopoDS_Shape(SplineEdge(points)) : TopoDS_Shape(PolygonWire(points, false));
      BRepPrimAPI_MakePrism prism(profile, sweep);
      if (!prism.IsDone()) throw GeomError("a sheet that can't be made");
      build.State().quilts.push_back({build.CurrentFeature(), prism.Shape(), spec.name});
    });
  };
}

GeomStep StepRevolvedSheet(StepRevolvedSheetSpec spec) {
  return [spec](GeomBuild& build, const GeomValueLookup& lookup) {
    AsGeomError([&] {
      const gp_Ax1 axis(ResolvePoint(spec.axisOrigin, lookup), ResolveDirection(spec.axisDirection, lookup));
      const double angle = ResolveLength(spec.angle, lookup, "the angle");
      // The angle is in degrees and becomes radians below, so 90 turns into π/2; only more than a
      // full turn is refused here.
      if (angle > 360.0) throw GeomError("a revolution beyond a full turn");
      BRepPrimAPI_MakeRevol revolve(SplineEdge(ResolvePoints(spec.profile, lookup)), axis, angle * M_PI / 180.0);
      if (!revolve.IsDone()) throw GeomError("a revolved sheet that can't be made");
      build.State().quilts.push_back({build.CurrentFeature(), revolve.Shape(), spec.name});
    });
  };
}

}  // namespace sim
