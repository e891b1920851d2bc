/*
 * Makes a hole as one tool shape, a cylinder with an optional fused cone, and queues it as a cut
 * on the build state's solid. The tool is rebuilt from the recipe each time the step runs, so new
 * dimension values give a new hole.
 */
#include "sim/creo/FeatureHole.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <gp_Ax2.hxx>

#include <cmath>

#include "sim/creo/GeomBuildState.h"
#include "sim/creo/GeomError.h"
#include "sim/creo/GeomGuard.h"
#include "sim/creo/FeatureShapes.h"

namespace sim {

GeomStep FeatureHole(FeatureHoleRecipe recipe) {
  return [recipe](GeomBuild& build, const GeomValueLookup& lookup) {
    AsGeomError([&] {
      const gp_Pnt entry = ResolvePoint(recipe.entry, lookup);
      const gp_Dir direction = ResolveDirection(recipe.direction, lookup);
      const double radius = ResolveLength(recipe.diameter, lookup, "the diameter") / 2;
      const double depth = ResolveLength(recipe.depth, lookup, "the depth");
      // The tool starts outside the entry face, so the cut leaves no sliver
      // on it; what lies outside the material removes nothing.
      const double lead = 2 * radius;
      // The start lies lead units behind the entry, against the direction; a diameter of 6 gives a
      // lead of 6.
      const gp_Pnt start = entry.Translated(gp_Vec(direction) * -lead);
      // A height of depth + lead makes the cylinder end exactly depth past the entry.
      TopoDS_Shape tool = BRepPrimAPI_MakeCylinder(gp_Ax2(start, direction), radius, depth + lead).Shape();

      // Read with Resolve rather than ResolveLength, so the default 0 is allowed and means no
      // countersink; any value not wider than the hole also skips it.
      const double countersink = recipe.countersinkDiameter.Resolve(lookup) / 2;
      if (countersink > radius) {
        const double halfAngle = recipe.countersinkAngle.Resolve(lookup) * M_PI / 360.0;
        if (!(halfAngle > 0 && halfAngle < M_PI / 2)) throw GeomError("a countersink angle out of range");
        // Example: radius 3, countersink radius 6 and a full angle of 90 give a half angle of 45
        // degrees and a sink depth of 3.
        const double sinkDepth = (countersink - radius) / std::tan(halfAngle);
        if (sinkDepth >= depth) throw GeomError("a countersink deeper than its hole");
        // The cone is widened over the lead so it reaches the countersink radius exactly at the
        // entry. With the numbers above, a lead of 6 gives a top radius of 12 that tapers to 3
        // over a height of 9, which is 6 at the entry.
        const double top = countersink + lead * std::tan(halfAngle);
        const TopoDS_Shape cone = BRepPrimAPI_MakeCone(gp_Ax2(start, direction), top, radius, sinkDepth + lead).Shape();
        BRepAlgoAPI_Fuse fuse(tool, cone);
        if (!fuse.IsDone()) throw GeomError("a countersink that can't be made");
        tool = fuse.Shape();
      }
      build.State().Subtract(tool);
    });
  };
}

}  // namespace sim
