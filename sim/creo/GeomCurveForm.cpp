/*
 * Presents an edge or curve in a normalised parameter t. The curve is stripped of trimming down to
 * its basis, and the native range [first, last] and a reversal flag are kept; NativeParam maps t
 * linearly onto that range and T maps it back. Evaluation, length, projection and NURBS conversion
 * all work through that mapping. A closed curve gives its start point at t = 1, so both ends
 * coincide exactly.
 */
#include "sim/creo/GeomCurveForm.h"

#include <BRepLib.hxx>
#include <BRep_Tool.hxx>
#include <BSplCLib.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Precision.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomConvert.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfReal.hxx>

#include <cmath>

#include "creo/Curves.h"
#include "sim/creo/GeomError.h"

namespace sim {
namespace {

// Nested trims are stripped so that the type tests see the basis curve; the trimmed range is kept
// separately as first and last.
Handle(Geom_Curve) Unwrapped(Handle(Geom_Curve) curve) {
  while (auto trimmed = Handle(Geom_TrimmedCurve)::DownCast(curve)) curve = trimmed->BasisCurve();
  return curve;
}

}  // namespace

GeomCurveForm GeomCurveForm::Of(const TopoDS_Edge& edge, bool followOrientation) {
  // An edge that has only curves on surfaces gets a 3D curve built first, so that BRep_Tool::Curve
  // can return one.
  if (!BRep_Tool::IsGeometric(edge)) BRepLib::BuildCurve3d(edge);
  double first = 0, last = 0;
  const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
  if (curve.IsNull()) throw GeomError("an edge without a curve");
  // A reversed edge flips t only when asked to follow orientation; otherwise t follows the curve's
  // own direction.
  return Of(curve, first, last, followOrientation && edge.Orientation() == TopAbs_REVERSED);
}

GeomCurveForm GeomCurveForm::Of(const Handle(Geom_Curve)& curve, double first, double last, bool reversed) {
  GeomCurveForm form;
  form.curve_ = Unwrapped(curve);
  form.first_ = first;
  form.last_ = last;
  form.reversed_ = reversed;
  // The curve counts as closed when its ends lie within Precision::Confusion of each other, as
  // with a full circle from 0 to 2π.
  form.closed_ = form.curve_->Value(first).Distance(form.curve_->Value(last)) <= Precision::Confusion();
  if (form.curve_->IsKind(STANDARD_TYPE(Geom_Line))) {
    form.type_ = PRO_CURVE_LINE;
  } else if (form.curve_->IsKind(STANDARD_TYPE(Geom_Circle))) {
    // A circle counts as full within 1e-9 of 2π; any shorter range is an arc. For example, first 0
    // and last π give PRO_CURVE_ARC.
    form.type_ = std::abs(last - first - 2 * M_PI) < 1e-9 ? PRO_CURVE_CIRCLE : PRO_CURVE_ARC;
  } else if (form.curve_->IsKind(STANDARD_TYPE(Geom_BSplineCurve)) ||
             form.curve_->IsKind(STANDARD_TYPE(Geom_BezierCurve))) {
    form.type_ = PRO_CURVE_BSPLINE;
  } else {
    // Any other kind of curve, an ellipse for instance, is marked as needing NURBS.
    form.type_ = PRO_CURVE_NEEDS_NURBS;
  }
  return form;
}

gp_Circ GeomCurveForm::Circle() const {
  auto circle = Handle(Geom_Circle)::DownCast(curve_);
  if (circle.IsNull()) throw GeomError("not a circle");
  return circle->Circ();
}

double GeomCurveForm::T(double nativeParam) const {
  // For example, with first 2 and last 6, native 3 gives t 0.25, or 0.75 when reversed.
  const double t = (nativeParam - first_) / (last_ - first_);
  return reversed_ ? 1.0 - t : t;
}

void GeomCurveForm::Evaluate(double t, gp_Pnt& point, gp_Vec& first, gp_Vec& second) const {
  curve_->D2(NativeParam(t), point, first, second);
  // On a closed curve, exactly t = 1 gives the start point, matching Point.
  if (closed_ && t == 1.0) point = Point(0.0);
  // By the chain rule, dnative/dt is last − first, negated when reversed. The second derivative
  // scales by its square. For example, a range of 4 scales the first derivative by 4 and the
  // second by 16.
  const double scale = reversed_ ? -(last_ - first_) : (last_ - first_);
  first *= scale;
  second *= scale * scale;
}

gp_Pnt GeomCurveForm::Point(double t) const { return curve_->Value(NativeParam(closed_ && t == 1.0 ? 0.0 : t)); }

double GeomCurveForm::Length(double t1, double t2) const {
  GeomAdaptor_Curve adaptor(curve_);
  // The absolute value is taken because the native bounds come out descending when reversed or
  // when t2 < t1.
  return std::abs(GCPnts_AbscissaPoint::Length(adaptor, NativeParam(t1), NativeParam(t2)));
}

double GeomCurveForm::Project(const gp_Pnt& point) const {
  GeomAPI_ProjectPointOnCurve projection(point, curve_, first_, last_);
  // The search starts from the nearer end, so a point with no projection inside the range maps to
  // t 0 or 1.
  double best = point.Distance(curve_->Value(first_)) <= point.Distance(curve_->Value(last_)) ? first_ : last_;
  if (projection.NbPoints() > 0 &&
      projection.LowerDistance() < point.Distance(curve_->Value(best)))
    best = projection.LowerDistanceParameter();
  return T(best);
}

Handle(Geom_BSplineCurve) GeomCurveForm::ToBSpline() const {
  // The curve is trimmed to [first, last] first, so the conversion covers only the range in use.
  Handle(Geom_Curve) bounded = new Geom_TrimmedCurve(curve_, first_, last_);
  Handle(Geom_BSplineCurve) nurbs = GeomConvert::CurveToBSplineCurve(bounded);
  // A periodic result is made non-periodic, and a reversed form is reversed, so the spline runs
  // from the form's t = 0 to t = 1.
  if (nurbs->IsPeriodic()) nurbs->SetNotPeriodic();
  if (reversed_) nurbs->Reverse();
  TColStd_Array1OfReal knots(1, nurbs->NbKnots());
  nurbs->Knots(knots);
  // The knots are rescaled linearly onto [0, 1] so that the spline parameter equals t. For
  // example, knots 2, 4, 6 become 0, 0.5, 1.
  BSplCLib::Reparametrize(0.0, 1.0, knots);
  nurbs->SetKnots(knots);
  return nurbs;
}

}  // namespace sim
