/*
 * Builds the presented form of one surface from the faces that share it. Of takes the surface and
 * orientation of the first face, unwraps any rectangular trims, and merges every face's UV bounds
 * and optimal box. It then either keeps an analytic surface or turns the surface into a revolved,
 * tabulated or B-spline one, reversing u when the face is reversed. For cones it sets a linear map
 * between native and presented v (vShift_, vScale_). Evaluate, Project and ToBSpline apply that
 * map through NativeV and PresentedV. surface_ is set only by Of, so the other methods need a form
 * that Of made.
 */
#include "sim/creo/GeomSurfaceForm.h"

#include <BRepBndLib.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_ApproxSurface.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_ElementarySurface.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <TColStd_Array1OfReal.hxx>

#include <algorithm>
#include <cmath>

#include "creo/Surfaces.h"
#include "sim/creo/GeomError.h"

namespace sim {
namespace {

// The loop peels nested trims so the type tests see the basis surface; the trimmed extent comes
// from the faces' UV bounds instead.
Handle(Geom_Surface) Unwrapped(Handle(Geom_Surface) surface) {
  while (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(surface)) surface = trimmed->BasisSurface();
  return surface;
}

// Returns 0 for anything that is not analytic, and Of reads 0 as the free-form case. Spheres are
// given the torus type.
int AnalyticType(const Handle(Geom_Surface)& surface) {
  if (surface->IsKind(STANDARD_TYPE(Geom_Plane))) return PRO_SRF_PLANE;
  if (surface->IsKind(STANDARD_TYPE(Geom_CylindricalSurface))) return PRO_SRF_CYLINDER;
  if (surface->IsKind(STANDARD_TYPE(Geom_ConicalSurface))) return PRO_SRF_CONE;
  if (surface->IsKind(STANDARD_TYPE(Geom_ToroidalSurface)) || surface->IsKind(STANDARD_TYPE(Geom_SphericalSurface)))
    return PRO_SRF_TORUS;
  return 0;
}

// Free-form surfaces that are neither revolved nor tabulated are presented
// as B-spline surfaces.
Handle(Geom_Surface) AsFreeForm(const Handle(Geom_Surface)& surface, int& type) {
  if (surface->IsKind(STANDARD_TYPE(Geom_SurfaceOfRevolution))) {
    type = PRO_SRF_REVOLVED;
    return surface;
  }
  if (surface->IsKind(STANDARD_TYPE(Geom_SurfaceOfLinearExtrusion))) {
    type = PRO_SRF_TABULATED_CYLINDER;
    return surface;
  }
  type = PRO_SRF_BSPLINE;
  if (surface->IsKind(STANDARD_TYPE(Geom_BSplineSurface))) return surface;
  if (surface->IsKind(STANDARD_TYPE(Geom_OffsetSurface))) {
    // Offset surfaces are approximated to a 3D tolerance of 1e-7, with C1 continuity in u and v,
    // degree at most 9 and at most 50 segments.
    GeomConvert_ApproxSurface approx(surface, 1e-7, GeomAbs_C1, GeomAbs_C1, 9, 9, 50, 1);
    if (!approx.HasResult()) throw GeomError("an offset surface without a B-spline form");
    return approx.Surface();
  }
  // Any other kind is converted exactly.
  return GeomConvert::SurfaceToBSplineSurface(surface);
}

}  // namespace

GeomSurfaceForm GeomSurfaceForm::Of(const std::vector<TopoDS_Face>& faces) {
  // An empty list has no first face to take the surface from.
  if (faces.empty()) throw GeomError("a surface without faces");
  GeomSurfaceForm form;
  const TopoDS_Face& first = faces.front();
  Handle(Geom_Surface) native = Unwrapped(BRep_Tool::Surface(first));
  const bool reversed = first.Orientation() == TopAbs_REVERSED;

  // The bounds start as infinite and inverted, so the first face sets them.
  double uMin = INFINITY, uMax = -INFINITY, vMin = INFINITY, vMax = -INFINITY;
  for (const TopoDS_Face& face : faces) {
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    uMin = std::min(uMin, u0);
    uMax = std::max(uMax, u1);
    vMin = std::min(vMin, v0);
    vMax = std::max(vMax, v1);
    // With both flags false, the box is computed from the exact geometry rather than from existing
    // facets or tolerances.
    BRepBndLib::AddOptimal(face, form.box_, false, false);
  }

  form.type_ = AnalyticType(native);
  if (form.type_ != 0) {
    form.surface_ = native;
    form.orientation_ = reversed ? PRO_SURF_ORIENT_IN : PRO_SURF_ORIENT_OUT;
    if (auto cone = Handle(Geom_ConicalSurface)::DownCast(native)) {
      const double alpha = cone->SemiAngle();
      // Presented v is the axial distance from the apex. For RefRadius 10 and alpha 45°, vShift is
      // 10 and vScale is about 1.414, so native v 0 (the reference circle) presents as 10, and the
      // radius there is 10·tan 45° = 10.
      form.vShift_ = cone->RefRadius() / std::tan(alpha);
      form.vScale_ = 1.0 / std::cos(alpha);
    }
  } else {
    Handle(Geom_Surface) freeForm = AsFreeForm(native, form.type_);
    // A converted or approximated surface may have a narrower range than the faces, so the bounds
    // are intersected with its own.
    if (freeForm != native) {
      // An approximated or converted surface: its box is its own.
      double u0, u1, v0, v1;
      freeForm->Bounds(u0, u1, v0, v1);
      uMin = std::max(uMin, u0);
      uMax = std::min(uMax, u1);
      vMin = std::max(vMin, v0);
      vMax = std::min(vMax, v1);
    }
    if (reversed) {
      // The bounds are mapped before UReversed, while the surface still has its old range. On a
      // B-spline over [0,1], face bounds [0.2,0.7] become a = 0.3 and b = 0.8.
      const double a = freeForm->UReversedParameter(uMax);
      const double b = freeForm->UReversedParameter(uMin);
      freeForm = freeForm->UReversed();
      uMin = std::min(a, b);
      uMax = std::max(a, b);
    }
    form.surface_ = freeForm;
    // Once u has been reversed, the geometric normal follows the face, so the orientation is
    // always out.
    form.orientation_ = PRO_SURF_ORIENT_OUT;
  }
  form.uvMin_[0] = uMin;
  form.uvMax_[0] = uMax;
  form.uvMin_[1] = form.PresentedV(vMin);
  form.uvMax_[1] = form.PresentedV(vMax);
  // Keeps uvMin_[1] ≤ uvMax_[1] in case the v map reverses their order.
  if (form.uvMin_[1] > form.uvMax_[1]) std::swap(form.uvMin_[1], form.uvMax_[1]);
  return form;
}

gp_Ax3 GeomSurfaceForm::Frame() const {
  if (auto elementary = Handle(Geom_ElementarySurface)::DownCast(surface_)) {
    gp_Ax3 frame = elementary->Position();
    // The cone's frame is moved to the apex to match presented v, which is measured from there.
    if (auto cone = Handle(Geom_ConicalSurface)::DownCast(surface_)) frame.SetLocation(cone->Apex());
    return frame;
  }
  if (auto revolved = Handle(Geom_SurfaceOfRevolution)::DownCast(surface_)) {
    const gp_Ax1 axis = revolved->Axis();
    return gp_Ax3(axis.Location(), axis.Direction());
  }
  if (auto tabulated = Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(surface_)) {
    return gp_Ax3(gp::Origin(), tabulated->Direction());
  }
  // All other surfaces, B-splines included, get the default global frame.
  return gp_Ax3();
}

void GeomSurfaceForm::Evaluate(double u, double v, gp_Pnt& point, gp_Vec& du, gp_Vec& dv) const {
  surface_->D1(u, NativeV(v), point, du, dv);
  // By the chain rule, d(native v)/dv equals vScale_; for a 45° cone, dv grows by about 1.414.
  dv *= vScale_;
}

bool GeomSurfaceForm::Normal(double u, double v, gp_Vec& normal) const {
  gp_Pnt point;
  gp_Vec du, dv;
  Evaluate(u, v, point, du, dv);
  normal = du.Crossed(dv);
  const double length = normal.Magnitude();
  // At degenerate points such as a cone apex or a pole the cross product vanishes; false is
  // returned and normal is left unnormalised.
  if (length < 1e-300) return false;
  normal /= length;
  return true;
}

bool GeomSurfaceForm::Project(const gp_Pnt& point, double& u, double& v) const {
  // The projection works in native parameters, so the v bounds are mapped back and put in
  // ascending order.
  double v0 = NativeV(uvMin_[1]), v1 = NativeV(uvMax_[1]);
  if (v0 > v1) std::swap(v0, v1);
  GeomAPI_ProjectPointOnSurf projection(point, surface_, uvMin_[0], uvMax_[0], v0, v1);
  if (projection.NbPoints() == 0) return false;
  double nativeV;
  projection.LowerDistanceParameters(u, nativeV);
  // u is the same in both parametrisations; only v is mapped back.
  v = PresentedV(nativeV);
  return true;
}

Handle(Geom_BSplineSurface) GeomSurfaceForm::ToBSpline() const {
  double v0 = NativeV(uvMin_[1]), v1 = NativeV(uvMax_[1]);
  if (v0 > v1) std::swap(v0, v1);
  Handle(Geom_Surface) bounded = surface_;
  double su0, su1, sv0, sv1;
  surface_->Bounds(su0, su1, sv0, sv1);
  // The surface is trimmed when the parameter box is more than 1e-12 inside its bounds, or when it
  // is infinite, as planes are, because conversion needs a bounded surface.
  if (uvMin_[0] > su0 + 1e-12 || uvMax_[0] < su1 - 1e-12 || v0 > sv0 + 1e-12 || v1 < sv1 - 1e-12 ||
      Precision::IsInfinite(su0) || Precision::IsInfinite(sv0))
    bounded = new Geom_RectangularTrimmedSurface(surface_, uvMin_[0], uvMax_[0], v0, v1);
  Handle(Geom_BSplineSurface) nurbs = GeomConvert::SurfaceToBSplineSurface(bounded);
  // The periodic flags are cleared so the knot vectors are open before they are remapped.
  if (nurbs->IsUPeriodic()) nurbs->SetUNotPeriodic();
  if (nurbs->IsVPeriodic()) nurbs->SetVNotPeriodic();
  if (vScale_ != 1.0 || vShift_ != 0.0) {
    TColStd_Array1OfReal knots(1, nurbs->NbVKnots());
    nurbs->VKnots(knots);
    // The presented v map is linear, so moving each knot through it keeps the control points and
    // reparametrises the same surface into presented v.
    for (int i = knots.Lower(); i <= knots.Upper(); ++i) knots(i) = PresentedV(knots(i));
    if (knots(knots.Lower()) > knots(knots.Upper())) throw GeomError("a cone running against its axis");
    nurbs->SetVKnots(knots);
  }
  return nurbs;
}

}  // namespace sim
