// How one edge or datum curve is presented (internal to sim/creo): its type
// and its normalised parameter t in [0, 1], which runs from the edge's start
// to its end (an edge in its own direction, a datum curve in the direction
// its wire runs).
#pragma once

#include <Geom_BSplineCurve.hxx>
#include <Geom_Curve.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Circ.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

namespace sim {

class GeomCurveForm {
 public:
  // followOrientation: t runs the way the edge is oriented (datum curves);
  // otherwise the way its curve runs (edges of solids and quilts).
  static GeomCurveForm Of(const TopoDS_Edge& edge, bool followOrientation);
  // A curve from first to last.
  static GeomCurveForm Of(const Handle(Geom_Curve)& curve, double first, double last, bool reversed = false);

  int Type() const { return type_; }
  bool Reversed() const { return reversed_; }
  double First() const { return first_; }
  double Last() const { return last_; }
  const Handle(Geom_Curve)& Curve() const { return curve_; }
  // The circle of an arc or circle.
  gp_Circ Circle() const;

  double NativeParam(double t) const { return reversed_ ? last_ - t * (last_ - first_) : first_ + t * (last_ - first_); }
  double T(double nativeParam) const;

  // Point and derivatives with respect to t. A closed curve gives its end
  // exactly the point of its start.
  void Evaluate(double t, gp_Pnt& point, gp_Vec& first, gp_Vec& second) const;
  gp_Pnt Point(double t) const;
  double Length(double t1, double t2) const;
  // The t of the curve point nearest to the point.
  double Project(const gp_Pnt& point) const;
  // The NURBS form from t = 0 to 1, its knots running from 0 to 1.
  Handle(Geom_BSplineCurve) ToBSpline() const;

 private:
  int type_ = 0;
  Handle(Geom_Curve) curve_;
  double first_ = 0;
  double last_ = 1;
  bool reversed_ = false;
  bool closed_ = false;  // ends where it starts
};

}  // namespace sim
