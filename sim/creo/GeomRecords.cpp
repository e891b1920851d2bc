/*
 * Converts OpenCASCADE curve and surface forms into the TOOLKIT's data records. CurveData gives a
 * line, arc or circle record where the form's type is one of those, and a B-spline record for
 * every other type. SurfaceData fills the bounds and the frame that all surface types share, then
 * only the shape fields of the surface's concrete class. B-spline records are built from a
 * non-periodic form, with flat knot vectors and with poles multiplied by their weights. Revolved
 * and extruded surfaces carry their basis curve in the surface frame's own coordinates, made
 * through CurveDataIn.
 */
#include "sim/creo/GeomRecords.h"

#include <Geom_BSplineSurface.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Trsf.hxx>

#include "sim/creo/GeomError.h"

namespace sim {
namespace {

// Writes the frame's X, Y and main directions into e1, e2 and e3, and its location into origin.
void CopyFrame(const gp_Ax3& frame, ProSurfaceshapedata& shape) {
  Copy(frame.XDirection().XYZ(), shape.e1);
  Copy(frame.YDirection().XYZ(), shape.e2);
  Copy(frame.Direction().XYZ(), shape.e3);
  Copy(frame.Location().XYZ(), shape.origin);
}

// Repeats each knot as often as its multiplicity says, so knots {0, 1} with multiplicities {3, 3}
// give {0, 0, 0, 1, 1, 1}. It appends to out and never clears it.
void FlatKnots(const TColStd_Array1OfReal& knots, const TColStd_Array1OfInteger& multiplicities, std::vector<double>& out) {
  for (int i = knots.Lower(); i <= knots.Upper(); ++i)
    for (int m = 0; m < multiplicities(i); ++m) out.push_back(knots(i));
}

}  // namespace

void Copy(const gp_XYZ& from, ProVector to) {
  to[0] = from.X();
  to[1] = from.Y();
  to[2] = from.Z();
}

// Evaluates once and copies only to the outputs that are non-null, so a caller who wants just the
// point passes null for both derivatives.
void EvaluateInto(const GeomCurveForm& form, double t, ProVector point, ProVector first, ProVector second) {
  gp_Pnt p;
  gp_Vec d1, d2;
  form.Evaluate(t, p, d1, d2);
  if (point) Copy(p.XYZ(), point);
  if (first) Copy(d1.XYZ(), first);
  if (second) Copy(d2.XYZ(), second);
}

ProBsplinedata BsplineData(const Handle(Geom_BSplineCurve)& curve) {
  Handle(Geom_BSplineCurve) open = curve;
  // The periodic form is changed on a copy, so the curve passed in keeps its periodic form.
  if (open->IsPeriodic()) {
    open = Handle(Geom_BSplineCurve)::DownCast(open->Copy());
    open->SetNotPeriodic();
  }
  ProBsplinedata data;
  data.degree = open->Degree();
  TColStd_Array1OfReal knots(1, open->NbKnots());
  TColStd_Array1OfInteger multiplicities(1, open->NbKnots());
  open->Knots(knots);
  open->Multiplicities(multiplicities);
  FlatKnots(knots, multiplicities, data.knots);
  const bool rational = open->IsRational();
  // Each pole is stored as its coordinates times its weight: pole (1, 0, 0) with weight 2 is
  // stored as (2, 0, 0). A non-rational curve uses weight 1 and leaves weights empty.
  for (int i = 1; i <= open->NbPoles(); ++i) {
    const double w = rational ? open->Weight(i) : 1.0;
    const gp_Pnt p = open->Pole(i);
    data.points.insert(data.points.end(), {p.X() * w, p.Y() * w, p.Z() * w});
    if (rational) data.weights.push_back(w);
  }
  return data;
}

ProBsplinesurfacedata BsplineSurfaceData(const Handle(Geom_BSplineSurface)& surface) {
  Handle(Geom_BSplineSurface) open = surface;
  // Each direction is made non-periodic on its own, on one shared copy.
  if (open->IsUPeriodic() || open->IsVPeriodic()) {
    open = Handle(Geom_BSplineSurface)::DownCast(open->Copy());
    if (open->IsUPeriodic()) open->SetUNotPeriodic();
    if (open->IsVPeriodic()) open->SetVNotPeriodic();
  }
  ProBsplinesurfacedata data;
  data.uDegree = open->UDegree();
  data.vDegree = open->VDegree();
  TColStd_Array1OfReal uKnots(1, open->NbUKnots()), vKnots(1, open->NbVKnots());
  TColStd_Array1OfInteger uMults(1, open->NbUKnots()), vMults(1, open->NbVKnots());
  open->UKnots(uKnots);
  open->UMultiplicities(uMults);
  open->VKnots(vKnots);
  open->VMultiplicities(vMults);
  FlatKnots(uKnots, uMults, data.uKnots);
  FlatKnots(vKnots, vMults, data.vKnots);
  // If either direction is rational, every pole carries its weight.
  const bool rational = open->IsURational() || open->IsVRational();
  // Poles go out row by row with v varying fastest: for 3 by 2 poles the order is (1,1), (1,2),
  // (2,1), (2,2), (3,1), (3,2).
  for (int i = 1; i <= open->NbUPoles(); ++i)
    for (int j = 1; j <= open->NbVPoles(); ++j) {
      const double w = rational ? open->Weight(i, j) : 1.0;
      const gp_Pnt p = open->Pole(i, j);
      data.points.insert(data.points.end(), {p.X() * w, p.Y() * w, p.Z() * w});
      if (rational) data.weights.push_back(w);
    }
  return data;
}

ProCurvedata CurveData(const GeomCurveForm& form) {
  ProCurvedata data;
  data.type = form.Type();
  switch (form.Type()) {
    case PRO_CURVE_LINE:
      Copy(form.Point(0).XYZ(), data.line.end1);
      Copy(form.Point(1).XYZ(), data.line.end2);
      break;
    case PRO_CURVE_ARC: {
      const gp_Circ circle = form.Circle();
      Copy(circle.Location().XYZ(), data.arc.origin);
      Copy(circle.XAxis().Direction().XYZ(), data.arc.vector1);
      Copy(circle.YAxis().Direction().XYZ(), data.arc.vector2);
      data.arc.startAngle = form.NativeParam(0);
      data.arc.endAngle = form.NativeParam(1);
      data.arc.radius = circle.Radius();
      break;
    }
    case PRO_CURVE_CIRCLE: {
      const gp_Circ circle = form.Circle();
      Copy(circle.Location().XYZ(), data.circle.centre);
      gp_Dir normal = circle.Axis().Direction();
      // The circle's normal follows the form's direction: a reversed form flips the axis, so the
      // normal carries the sense in which the circle is run.
      if (form.Reversed()) normal.Reverse();
      Copy(normal.XYZ(), data.circle.normal);
      data.circle.radius = circle.Radius();
      break;
    }
    // The type is overwritten as well, so that the record's type always agrees with the B-spline
    // data filled in.
    default:
      data.type = PRO_CURVE_BSPLINE;
      data.bspline = BsplineData(form.ToBSpline());
      break;
  }
  return data;
}

// SetTransformation with a frame maps global coordinates into that frame's local ones, so the
// basis curve is rebuilt in the surface's own coordinates before its form is taken over first to
// last.
ProCurvedata CurveDataIn(const Handle(Geom_Curve)& curve, double first, double last, const gp_Ax3& frame) {
  gp_Trsf toFrame;
  toFrame.SetTransformation(frame);
  Handle(Geom_Curve) local = Handle(Geom_Curve)::DownCast(curve->Transformed(toFrame));
  GeomCurveForm form = GeomCurveForm::Of(local, first, last);
  return CurveData(form);
}

ProSurfacedata SurfaceData(const GeomSurfaceForm& form, int id) {
  ProSurfacedata data;
  data.type = form.Type();
  data.id = id;
  data.orientation = form.Orientation();
  for (int k = 0; k < 2; ++k) {
    data.uvMin[k] = form.UvMin()[k];
    data.uvMax[k] = form.UvMax()[k];
  }
  Copy(form.XyzMin().XYZ(), data.xyzMin);
  Copy(form.XyzMax().XYZ(), data.xyzMax);
  ProSurfaceshapedata& shape = data.shape;
  const Handle(Geom_Surface)& surface = form.Surface();
  // A B-spline surface gets no frame; every other type does, planes included, which get nothing
  // more.
  if (form.Type() != PRO_SRF_BSPLINE) CopyFrame(form.Frame(), shape);
  if (auto cylinder = Handle(Geom_CylindricalSurface)::DownCast(surface)) {
    shape.radius = cylinder->Radius();
  } else if (auto cone = Handle(Geom_ConicalSurface)::DownCast(surface)) {
    shape.alpha = cone->SemiAngle();
  } else if (auto torus = Handle(Geom_ToroidalSurface)::DownCast(surface)) {
    shape.radius1 = torus->MajorRadius();
    shape.radius2 = torus->MinorRadius();
  } else if (auto sphere = Handle(Geom_SphericalSurface)::DownCast(surface)) {
    // A sphere is written like a torus with no major radius: radius1 is 0 and radius2 holds its
    // radius.
    shape.radius1 = 0;
    shape.radius2 = sphere->Radius();
  } else if (auto revolved = Handle(Geom_SurfaceOfRevolution)::DownCast(surface)) {
    // A revolved surface's profile runs along v, so its bounds are index 1; an extrusion's
    // directrix runs along u, index 0 below.
    shape.curve1 = CurveDataIn(revolved->BasisCurve(), form.UvMin()[1], form.UvMax()[1], form.Frame());
  } else if (auto tabulated = Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(surface)) {
    shape.curve1 = CurveDataIn(tabulated->BasisCurve(), form.UvMin()[0], form.UvMax()[0], form.Frame());
  } else if (auto bspline = Handle(Geom_BSplineSurface)::DownCast(surface)) {
    shape.bspline = BsplineSurfaceData(bspline);
  }
  return data;
}

}  // namespace sim
