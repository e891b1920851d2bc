/*
 * Converts step values into OpenCASCADE geometry for the feature steps, checking each value as it
 * goes. Input that would make bad geometry throws GeomError with a short reason. The Resolve
 * functions read values through the lookup, and the shape helpers take points that are already
 * resolved.
 */
#include "sim/creo/FeatureShapes.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <TopExp_Explorer.hxx>

#include <cmath>
#include <string>

#include "sim/creo/GeomError.h"

namespace sim {

gp_Pnt ResolvePoint(const FeaturePoint& point, const GeomValueLookup& lookup) {
  return {point.x.Resolve(lookup), point.y.Resolve(lookup), point.z.Resolve(lookup)};
}

gp_Dir ResolveDirection(const FeaturePoint& direction, const GeomValueLookup& lookup) {
  const gp_Pnt p = ResolvePoint(direction, lookup);
  const gp_Vec v(p.X(), p.Y(), p.Z());
  // gp_Dir normalises the vector, so only its sense matters; a vector shorter than 1e-12 has none.
  if (v.Magnitude() < 1e-12) throw GeomError("a zero direction");
  return gp_Dir(v);
}

double ResolveLength(const FeatureValue& value, const GeomValueLookup& lookup, const char* what) {
  const double length = value.Resolve(lookup);
  // Written as !(length > 0) so that NaN, which fails every comparison, is refused along with zero
  // and negatives, while isfinite refuses infinity. The message starts with the caller's text, as
  // in "the radius must be positive".
  if (!(length > 0) || !std::isfinite(length)) throw GeomError(std::string(what) + " must be positive");
  return length;
}

std::vector<gp_Pnt> ResolvePoints(const std::vector<FeaturePoint>& points, const GeomValueLookup& lookup) {
  std::vector<gp_Pnt> resolved;
  for (const auto& p : points) resolved.push_back(ResolvePoint(p, lookup));
  return resolved;
}

TopoDS_Edge SplineEdge(const std::vector<gp_Pnt>& points) {
  if (points.size() < 2) throw GeomError("a spline needs two points");
  Handle(TColgp_HArray1OfPnt) array = new TColgp_HArray1OfPnt(1, static_cast<int>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) array->SetValue(static_cast<int>(i) + 1, points[i]);
  // Interpolates the points in their order as a non-periodic curve, with a tolerance of 1e-7.
  GeomAPI_Interpolate interpolate(array, false, 1e-7);
  interpolate.Perform();
  if (!interpolate.IsDone()) throw GeomError("a spline that can't be made");
  return BRepBuilderAPI_MakeEdge(interpolate.Curve()).Edge();
}

TopoDS_Wire PolygonWire(const std::vector<gp_Pnt>& points, bool closed) {
  BRepBuilderAPI_MakePolygon polygon;
  for (const gp_Pnt& p : points) polygon.Add(p);
  // Close adds the segment from the last point back to the first.
  if (closed) polygon.Close();
  if (!polygon.IsDone()) throw GeomError("a polygon that can't be made");
  return polygon.Wire();
}

TopoDS_Face PolygonFace(const std::vector<gp_Pnt>& points) {
  if (points.size() < 3) throw GeomError("a profile needs three points");
  // The second argument limits the face to a plane, so a polygon that isn't planar leaves the
  // builder not done.
  BRepBuilderAPI_MakeFace face(PolygonWire(points, true), true);
  if (!face.IsDone()) throw GeomError("a profile that isn't planar");
  return face.Face();
}

void RequireSolid(const TopoDS_Shape& shape, const char* what) {
  // A shape passes if any of its sub-shapes is a solid, so a compound holding one solid among
  // other shapes passes.
  if (shape.IsNull() || !TopExp_Explorer(shape, TopAbs_SOLID).More()) throw GeomError(std::string(what) + " made no solid");
}

}  // namespace sim
