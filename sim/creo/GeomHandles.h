// From the TOOLKIT's geometry handles to live items (internal to sim/creo).
// Every object a geometry handle may point at is registered while it
// exists, so that a handle kept past its model's life or a foreign pointer
// is refused instead of followed; an item a regeneration removed is gone.
#pragma once

#include "creo/Handles.h"
#include "sim/creo/GeomItems.h"

namespace sim {

class GeomModelState;
class Model;

void RegisterGeomObject(const void* object);
void UnregisterGeomObject(const void* object);
bool IsGeomObject(const void* object);

// The item, when the handle names a live one; else null.
template <class T>
T* Live(T* handle) {
  return handle && IsGeomObject(handle) && handle->alive ? handle : nullptr;
}
// A contour of its surface's current geometry; else null.
ProContourObject* Live(ProContourObject* contour);

// The geometry of a live model of the session; else null.
GeomModelState* GeometryOf(ProMdl model);
// The model that owns the item.
ProMdl OwnerOf(const GeomItemBase& item);

}  // namespace sim
