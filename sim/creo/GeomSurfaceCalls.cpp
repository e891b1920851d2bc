// The TOOLKIT's surface functions over the session's presented geometry.
#include "sim/creo/Model.h"  // first: its Handle() is also an OpenCASCADE macro

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Compound.hxx>
#include <BRep_Builder.hxx>

#include "creo/Geometry.h"
#include "creo/Surfaces.h"
#include "sim/creo/FailureInjector.h"
#include "sim/creo/GeomGuard.h"
#include "sim/creo/GeomError.h"
#include "sim/creo/GeomHandles.h"
#include "sim/creo/GeomModelState.h"
#include "sim/creo/GeomRecords.h"
#include "sim/creo/Visit.h"

using namespace sim;

ProError ProSurfaceInit(ProSolid owner, int id, ProSurface* surface) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    GeomModelState* geometry = GeometryOf(owner);
    if (!geometry || !surface) return PRO_TK_BAD_INPUTS;
    *surface = geometry->Surface(id);
    // A null result from Surface(id) becomes not found.
    return *surface ? PRO_TK_NO_ERROR : PRO_TK_E_NOT_FOUND;
  });
}

ProError ProSurfaceIdGet(ProSurface surface, int* id) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!Live(surface) || !id) return PRO_TK_BAD_INPUTS;
    *id = surface->id;
    return PRO_TK_NO_ERROR;
  });
}

ProError ProSurfaceTypeGet(ProSurface surface, int* type) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!Live(surface) || !type) return PRO_TK_BAD_INPUTS;
    *type = surface->form.Type();
    return PRO_TK_NO_ERROR;
  });
}

ProError ProSurfaceDataGet(ProSurface surface, ProGeomitemdata** data) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!Live(surface) || !data) return PRO_TK_BAD_INPUTS;
    // The record is held by unique_ptr until it is complete and only then released to the caller,
    // so a throw from SurfaceData leaves nothing behind.
    auto item = std::make_unique<ProGeomitemdata>();
    item->type = PRO_ITEM_SURFACE;
    item->surface = std::make_unique<ProSurfacedata>(SurfaceData(surface->form, surface->id));
    *data = item.release();
    return PRO_TK_NO_ERROR;
  });
}

ProError ProSurfaceToNURBS(ProSurface surface, ProSurfacedata** nurbs) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!Live(surface) || !nurbs) return PRO_TK_BAD_INPUTS;
    auto data = std::make_unique<ProSurfacedata>();
    data->type = PRO_SRF_BSPLINE;
    data->id = surface->id;
    data->orientation = surface->form.Orientation();
    // The uv range is taken from the first and last flat knots of the converted B-spline, not from
    // the form's bounds: u knots {0, 0, 0, 2, 2, 2} give u from 0 to 2.
    data->shape.bspline = BsplineSurfaceData(surface->form.ToBSpline());
    const auto& b = data->shape.bspline;
    data->uvMin[0] = b.uKnots.front();
    data->uvMax[0] = b.uKnots.back();
    data->uvMin[1] = b.vKnots.front();
    data->uvMax[1] = b.vKnots.back();
    Copy(surface->form.XyzMin().XYZ(), data->xyzMin);
    Copy(surface->form.XyzMax().XYZ(), data->xyzMax);
    *nurbs = data.release();
    return PRO_TK_NO_ERROR;
  });
}

ProError ProSurfaceDataFree(ProSurfacedata** data) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!data) return PRO_TK_BAD_INPUTS;
    // Deleting a null pointer does nothing, so a null *data is accepted as well.
    delete *data;
    *data = nullptr;
    return PRO_TK_NO_ERROR;
  });
}

ProError ProSurfaceXyzdataEval(ProSurface surface, const ProUvParam uv, ProVector point, ProVector derivativeU,
                               ProVector derivativeV, ProVector normal) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!Live(surface) || !uv) return PRO_TK_BAD_INPUTS;
    gp_Pnt p;
    gp_Vec du, dv;
    // Point and derivatives come from one evaluation; the normal is asked for separately, and if
    // it fails the point and derivatives have already been written.
    surface->form.Evaluate(uv[0], uv[1], p, du, dv);
    if (point) Copy(p.XYZ(), point);
    if (derivativeU) Copy(du.XYZ(), derivativeU);
    if (derivativeV) Copy(dv.XYZ(), derivativeV);
    if (normal) {
      gp_Vec n;
      if (!surface->form.Normal(uv[0], uv[1], n)) return PRO_TK_GENERAL_ERROR;
      Copy(n.XYZ(), normal);
    }
    return PRO_TK_NO_ERROR;
  });
}

ProError ProSurfaceParamEval(ProSolid owner, ProSurface surface, const ProVector point, ProUvParam uv) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    // The surface must belong to the given owner, besides both being valid.
    if (!GeometryOf(owner) || !Live(surface) || OwnerOf(*surface) != owner || !point || !uv) return PRO_TK_BAD_INPUTS;
    double u = 0, v = 0;
    // If the point can't be projected, uv is left as it was.
    if (!surface->form.Project(gp_Pnt(point[0], point[1], point[2]), u, v)) return PRO_TK_GENERAL_ERROR;
    uv[0] = u;
    uv[1] = v;
    return PRO_TK_NO_ERROR;
  });
}

ProError ProSurfaceAreaEval(ProSurface surface, double* area) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!Live(surface) || !area) return PRO_TK_BAD_INPUTS;
    // All faces of the surface go into one compound, so their area is summed in one pass.
    TopoDS_Compound faces;
    BRep_Builder builder;
    builder.MakeCompound(faces);
    for (const TopoDS_Face& face : surface->faces) builder.Add(faces, face);
    GProp_GProps props;
    // 1e-9 is the requested relative precision; true skips shared faces, so a face added twice
    // counts once.
    BRepGProp::SurfaceProperties(faces, props, 1e-9, true);
    *area = props.Mass();
    return PRO_TK_NO_ERROR;
  });
}

ProError ProSurfaceContourVisit(ProSurface surface, ProContourAction action, ProContourFilter filter, void* data) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!Live(surface)) return PRO_TK_BAD_INPUTS;
    // The contours are copied into a fresh vector of ProContour, and the visit runs over that
    // copy.
    return VisitItems(std::vector<ProContour>(surface->contours.begin(), surface->contours.end()), action, filter, data);
  });
}
