// The TOOLKIT's data records of presented geometry (internal to sim/creo):
// curve data of edges and datum curves, surface data, and NURBS forms with
// their control points stored multiplied by their weights.
#pragma once

#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Curve.hxx>
#include <gp_Ax3.hxx>

#include "creo/Curves.h"
#include "creo/Geometry.h"
#include "creo/Surfaces.h"
#include "sim/creo/GeomCurveForm.h"
#include "sim/creo/GeomSurfaceForm.h"

namespace sim {

ProBsplinedata BsplineData(const Handle(Geom_BSplineCurve)& curve);
ProBsplinesurfacedata BsplineSurfaceData(const Handle(Geom_BSplineSurface)& surface);

// The curve data of an edge or datum curve of the given form: line, arc,
// circle or B-spline (a curve that only has a NURBS form gives that).
ProCurvedata CurveData(const GeomCurveForm& form);
// A curve from first to last, its coordinates in the frame (a revolved
// surface's profile, a tabulated cylinder's directrix).
ProCurvedata CurveDataIn(const Handle(Geom_Curve)& curve, double first, double last, const gp_Ax3& frame);

ProSurfacedata SurfaceData(const GeomSurfaceForm& form, int id);

void Copy(const gp_XYZ& from, ProVector to);
// Point and derivatives at t; each output may be null.
void EvaluateInto(const GeomCurveForm& form, double t, ProVector point, ProVector first, ProVector second);

}  // namespace sim
