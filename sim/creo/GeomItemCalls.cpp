// The TOOLKIT's geometry items: from a model item to its handle, datum
// points and coordinate systems, and the item data records.
#include "sim/creo/Model.h"  // first: its Handle() is also an OpenCASCADE macro

#include "creo/Geometry.h"
#include "sim/creo/FailureInjector.h"
#include "sim/creo/GeomGuard.h"
#include "sim/creo/GeomHandles.h"
#include "sim/creo/GeomModelState.h"
#include "sim/creo/GeomRecords.h"
#include "sim/creo/Visit.h"

using namespace sim;

namespace {

// The geometry of the item's owner, when the item is of the expected type.
GeomModelState* GeometryOfItem(const ProGeomitem* item, int type) {
  return item && item->type == type ? GeometryOf(item->owner) : nullptr;
}

// A missing geometry or a null output pointer answers PRO_TK_BAD_INPUTS and leaves the output
// untouched. Otherwise the handle is written even when the lookup found nothing, so a not-found
// call leaves a null handle behind.
template <class T>
ProError ToHandle(T* found, GeomModelState* geometry, T** handle) {
  if (!geometry || !handle) return PRO_TK_BAD_INPUTS;
  *handle = found;
  return found ? PRO_TK_NO_ERROR : PRO_TK_E_NOT_FOUND;
}

}  // namespace

// Each call first asks the failure injector under its own name and returns any nonzero status
// unchanged, without touching outputs. Only then does the body run inside Guarded, where any
// exception becomes PRO_TK_GENERAL_ERROR.
ProError ProGeomitemToSurface(const ProGeomitem* item, ProSurface* surface) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    GeomModelState* geometry = GeometryOfItem(item, PRO_ITEM_SURFACE);
    // The id is looked up only once the item's type and owner are known good. An id of the right
    // type that the current geometry does not hold answers PRO_TK_E_NOT_FOUND.
    return ToHandle(geometry ? geometry->Surface(item->id) : nullptr, geometry, surface);
  });
}

ProError ProGeomitemToEdge(const ProGeomitem* item, ProEdge* edge) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    GeomModelState* geometry = GeometryOfItem(item, PRO_ITEM_EDGE);
    return ToHandle(geometry ? geometry->Edge(item->id) : nullptr, geometry, edge);
  });
}

ProError ProGeomitemToCurve(const ProGeomitem* item, ProCurve* curve) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    GeomModelState* geometry = GeometryOfItem(item, PRO_ITEM_CURVE);
    return ToHandle(geometry ? geometry->Curve(item->id) : nullptr, geometry, curve);
  });
}

ProError ProGeomitemToQuilt(const ProGeomitem* item, ProQuilt* quilt) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    GeomModelState* geometry = GeometryOfItem(item, PRO_ITEM_QUILT);
    return ToHandle(geometry ? geometry->Quilt(item->id) : nullptr, geometry, quilt);
  });
}

// Deleting a null record is a no-op in C++, so a null *data still answers PRO_TK_NO_ERROR. Only a
// null data pointer itself is refused.
ProError ProGeomitemdataFree(ProGeomitemdata** data) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!data) return PRO_TK_BAD_INPUTS;
    delete *data;
    *data = nullptr;
    return PRO_TK_NO_ERROR;
  });
}

// No item type is checked here: the owner's geometry is asked for a point with that id, and an
// unknown id answers not found.
ProError ProPointInit(ProSolid owner, int id, ProPoint* point) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    GeomModelState* geometry = GeometryOf(owner);
    return ToHandle(geometry ? geometry->Point(id) : nullptr, geometry, point);
  });
}

ProError ProPointCoordGet(ProPoint point, ProVector xyz) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    // Live checks both the registry and the alive flag. A point removed by a regeneration, or one
    // of a destroyed model, is refused as bad input rather than read.
    if (!Live(point) || !xyz) return PRO_TK_BAD_INPUTS;
    Copy(point->point.XYZ(), xyz);
    return PRO_TK_NO_ERROR;
  });
}

// The visit walks geometry->csys, which Commit sorts by id, so frames arrive in id order.
ProError ProSolidCsysVisit(ProSolid solid, ProCsysAction action, ProCsysFilter filter, void* data) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    GeomModelState* geometry = GeometryOf(solid);
    if (!geometry) return PRO_TK_BAD_INPUTS;
    return VisitItems(geometry->csys, action, filter, data);
  });
}

ProError ProCsysIdGet(ProCsys csys, int* id) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!Live(csys) || !id) return PRO_TK_BAD_INPUTS;
    *id = csys->id;
    return PRO_TK_NO_ERROR;
  });
}

// Live(csys) must come before OwnerOf, which dereferences the handle. The frame must also belong
// to the given owner, or the call is refused.
ProError ProCsysToGeomitem(ProSolid owner, ProCsys csys, ProGeomitem* item) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!GeometryOf(owner) || !Live(csys) || OwnerOf(*csys) != owner || !item) return PRO_TK_BAD_INPUTS;
    *item = ProGeomitem{PRO_ITEM_CSYS, csys->id, owner};
    return PRO_TK_NO_ERROR;
  });
}

ProError ProCsysDataGet(const ProGeomitem* item, ProGeomitemdata** data) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    GeomModelState* geometry = GeometryOfItem(item, PRO_ITEM_CSYS);
    if (!geometry || !data) return PRO_TK_BAD_INPUTS;
    const ProCsysObject* csys = geometry->Csys(item->id);
    if (!csys) return PRO_TK_E_NOT_FOUND;
    // The record is built under unique_ptr ownership and released to the caller only once fully
    // filled. A throw part way through therefore frees it, and the caller frees a finished one
    // with ProGeomitemdataFree.
    auto record = std::make_unique<ProGeomitemdata>();
    record->type = PRO_ITEM_CSYS;
    record->csys = std::make_unique<ProCsysdata>();
    Copy(csys->frame.XDirection().XYZ(), record->csys->xVector);
    Copy(csys->frame.YDirection().XYZ(), record->csys->yVector);
    // In gp_Ax2 the main Direction is the z axis, with XDirection and YDirection completing the
    // right-handed frame.
    Copy(csys->frame.Direction().XYZ(), record->csys->zVector);
    Copy(csys->frame.Location().XYZ(), record->csys->origin);
    *data = record.release();
    return PRO_TK_NO_ERROR;
  });
}
