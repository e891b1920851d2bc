/*
 * Builds geometry steps for primitive solids: boxes, cylinders, extruded or revolved polygon
 * profiles, and spheres. Each factory copies its spec into a lambda. When the build runs that
 * lambda, it resolves the spec's values through the lookup, makes the OpenCASCADE shape and hands
 * it to Apply, which requires a solid and then unites it with, or subtracts it from, the build's
 * state. Every lambda body runs inside AsGeomError.
 */
#include "sim/creo/StepSolid.h"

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
#include "sim/creo/StepShapes.h"

namespace sim {
namespace {

// RequireSolid runs before the state is touched, so a result that is not a solid never reaches
// Subtract or Unite.
void Apply(GeomBuild& build, const TopoDS_Shape& body, bool cut) {
  RequireSolid(body, "the feature");
  if (cut)
    build.State().Subtract(body);
  else
    build.State().Unite(body);
}

}  // namespace

GeomStep StepBox(StepBoxSpec spec) {
  // The spec is captured by value, so the step can run later than, and apart from, the spec it was
  // made from.
  return [spec](GeomBuild& build, const GeomValueLookup& lookup) {
    AsGeomError([&] {
      const gp_Pnt corner = ResolvePoint(spec.corner, lookup);
      // The box runs from the corner along +x, +y and +z by the length, width and height.
      BRepPrimAPI_MakeBox box(corner, ResolveLength(spec.length, lookup, "the length"),
                              ResolveLength(spec.width, lookup, "the width"), ResolveLength(spec.height, lookup, "the height"));
      Apply(build, box.Shape(), spec.cut);
    });
  };
}

GeomStep StepCylinder(StepCylinderSpec spec) {
  return [spec](GeomBuild& build, const GeomValueLookup& lookup) {
    AsGeomError([&] {
      // The cylinder stands on the base point and rises along the resolved axis.
      const gp_Ax2 axis(ResolvePoint(spec.base, lookup), ResolveDirection(spec.axis, lookup));
      BRepPrimAPI_MakeCylinder cylinder(axis, ResolveLength(spec.radius, lookup, "the radius"),
                                        ResolveLength(spec.height, lookup, "the height"));
      Apply(build, cylinder.Shape(), spec.cut);
    });
  };
}

GeomStep StepExtrude(StepExtrudeSpec spec) {
  return [spec](GeomBuild& build, const GeomValueLookup& lookup) {
    AsGeomError([&] {
      const TopoDS_Face profile = PolygonFace(ResolvePoints(spec.profile, lookup));
      // The sweep is the direction scaled by the depth; e.g. a unit direction (0,0,1) with depth 5
      // moves the profile by (0,0,5).
      const gp_Vec sweep = gp_Vec(ResolveDirection(spec.direction, lookup)) * ResolveLength(spec.depth, lookup, "the depth");
      BRepPrimAPI_MakePrism prism(profile, sweep);
      Apply(build, prism.Shape(), spec.cut);
    });
  };
}

GeomStep StepRevolve(StepRevolveSpec spec) {
  return [spec](GeomBuild& build, const GeomValueLookup& lookup) {
    AsGeomError([&] {
      const TopoDS_Face profile = PolygonFace(ResolvePoints(spec.profile, lookup));
      const gp_Ax1 axis(ResolvePoint(spec.axisOrigin, lookup), ResolveDirection(spec.axisDirection, lookup));
      // The angle is in degrees and goes through ResolveLength like the other scalars.
      const double angle = ResolveLength(spec.angle, lookup, "the angle");
      if (angle > 360.0) throw GeomError("a revolution beyond a full turn");
      // Degrees are converted to radians for OpenCASCADE; e.g. 90 gives π/2, and the 360 allowed
      // above gives a full turn.
      BRepPrimAPI_MakeRevol revolve(profile, axis, angle * M_PI / 180.0);
      Apply(build, revolve.Shape(), spec.cut);
    });
  };
}

GeomStep StepSphere(StepSphereSpec spec) {
  return [spec](GeomBuild& build, const GeomValueLookup& lookup) {
    AsGeomError([&] {
      // The sphere is centred on the resolved point with the resolved radius.
      BRepPrimAPI_MakeSphere sphere(ResolvePoint(spec.centre, lookup), ResolveLength(spec.radius, lookup, "the radius"));
      Apply(build, sphere.Shape(), spec.cut);
    });
  };
}

}  // namespace sim
