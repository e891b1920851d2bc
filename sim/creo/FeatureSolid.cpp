/*
 * Builds solid features from primitives and planar profiles. Each step resolves its recipe through
 * the lookup, makes one body and checks that the body holds a solid. Depending on the recipe's cut
 * flag, it then fuses the body into the build state's solid at once or queues it as a cut.
 */
#include "sim/creo/FeatureSolid.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <gp_Ax2.hxx>

#include <cmath>

#include "sim/creo/GeomBuildState.h"
#include "sim/creo/GeomError.h"
#include "sim/creo/GeomGuard.h"
#include "sim/creo/FeatureShapes.h"

namespace sim {
namespace {

void Apply(GeomBuild& build, const TopoDS_Shape& body, bool cut) {
  // Checked before the state is touched, so a body without a solid leaves both the solid and the
  // cut queue as they were.
  RequireSolid(body, "the feature");
  // Subtract only queues the tool; it is cut out the next time the solid is asked for.
  if (cut)
    build.State().Subtract(body);
  else
    build.State().Unite(body);
}

}  // namespace

GeomStep FeatureBox(FeatureBoxRecipe recipe) {
  return [recipe](GeomBuild& build, const GeomValueLookup& lookup) {
    AsGeomError([&] {
      const gp_Pnt corner = ResolvePoint(recipe.corner, lookup);
      // The box spans length along x, width along y and height along z from the corner, and each
      // has to be positive.
      BRepPrimAPI_MakeBox box(corner, ResolveLength(recipe.length, lookup, "the length"),
                              ResolveLength(recipe.width, lookup, "the width"), ResolveLength(recipe.height, lookup, "the height"));
      Apply(build, box.Shape(), recipe.cut);
    });
  };
}

GeomStep FeatureCylinder(FeatureCylinderRecipe recipe) {
  return [recipe](GeomBuild& build, const GeomValueLookup& lookup) {
    AsGeomError([&] {
      // The axis sets the direction of the height, and the base is the centre of the bottom face.
      const gp_Ax2 axis(ResolvePoint(recipe.base, lookup), ResolveDirection(recipe.axis, lookup));
      BRepPrimAPI_MakeCylinder cylinder(axis, ResolveLength(recipe.radius, lookup, "the radius"),
                                        ResolveLength(recipe.height, lookup, "the height"));
      Apply(build, cylinder.Shape(), recipe.cut);
    });
  };
}

GeomStep FeatureExtrude(FeatureExtrudeRecipe recipe) {
  return [recipe](GeomBuild& build, const GeomValueLookup& lookup) {
    AsGeomError([&] {
      // PolygonFace closes the profile and needs at least three coplanar points.
      const TopoDS_Face profile = PolygonFace(ResolvePoints(recipe.profile, lookup));
      const gp_Vec sweep = gp_Vec(ResolveDirection(recipe.direction, lookup)) * ResolveLength(recipe.depth, lookup, "the depth");
      BRepPrimAPI_MakePrism prism(profile, sweep);
      Apply(build, prism.Shape(), recipe.cut);
    });
  };
}

GeomStep FeatureRevolve(FeatureRevolveRecipe recipe) {
  return [recipe](GeomBuild& build, const GeomValueLookup& lookup) {
    AsGeomError([&] {
      const TopoDS_Face profile = PolygonFace(ResolvePoints(recipe.profile, lookup));
      const gp_Ax1 axis(ResolvePoint(recipe.axisOrigin, lookup), ResolveDirection(recipe.axisDirection, lookup));
      const double angle = ResolveLength(recipe.angle, lookup, "the angle");
      // ResolveLength has already refused zero and negative angles, so only angles in (0, 360]
      // reach the revolution, converted to radians.
      if (angle > 360.0) throw GeomError("a revolution beyond a full turn");
      BRepPrimAPI_MakeRevol revolve(profile, axis, angle * M_PI / 180.0);
      Apply(build, revolve.Shape(), recipe.cut);
    });
  };
}

GeomStep FeatureSphere(FeatureSphereRecipe recipe) {
  return [recipe](GeomBuild& build, const GeomValueLookup& lookup) {
    AsGeomError([&] {
      BRepPrimAPI_MakeSphere sphere(ResolvePoint(recipe.centre, lookup), ResolveLength(recipe.radius, lookup, "the radius"));
      Apply(build, sphere.Shape(), recipe.cut);
    });
  };
}

}  // namespace sim
