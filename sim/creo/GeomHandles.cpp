// Model.h first: its Handle() is also the name of an OpenCASCADE macro.
#include "sim/creo/Model.h"
#include "sim/creo/GeomHandles.h"

#include <array>
#include <cstdint>

#include "sim/creo/GeomModel.h"
#include "sim/creo/GeomModelState.h"
#include "sim/creo/PointerSet.h"

namespace sim {
namespace {

// Never destroyed: objects of other static lifetimes unregister themselves
// when the process exits, after this function's own statics are gone.
PointerSet& Registry() {
  static PointerSet* const objects = new PointerSet;
  return *objects;
}

// The objects found registered most recently, one slot per pointer hash: a
// walk asks about the same few handles call after call. An object leaves
// its slot when it is unregistered, so a slot only ever holds a live one.
using RecentObjects = std::array<const void*, 64>;

RecentObjects& Recent() {
  static RecentObjects recent{};
  return recent;
}

const void*& SlotOf(const void* object) {
  const auto bits = reinterpret_cast<std::uintptr_t>(object);
  return Recent()[(bits >> 4 ^ bits >> 10) % Recent().size()];
}

}  // namespace

void RegisterGeomObject(const void* object) { Registry().Insert(object); }

void UnregisterGeomObject(const void* object) {
  const void*& slot = SlotOf(object);
  if (slot == object) slot = nullptr;
  Registry().Erase(object);
}

bool IsGeomObject(const void* object) {
  if (!object) return false;
  const void*& slot = SlotOf(object);
  if (slot == object) return true;
  if (!Registry().Contains(object)) return false;
  slot = object;
  return true;
}

ProContourObject* Live(ProContourObject* contour) {
  if (!contour || !IsGeomObject(contour) || !Live(contour->surface)) return nullptr;
  const auto& current = contour->surface->contours;
  return contour->index < current.size() && current[contour->index] == contour ? contour : nullptr;
}

GeomModelState* GeometryOf(ProMdl mdl) {
  Model* model = ModelOf(mdl);
  return model ? &model->Geometry().State() : nullptr;
}

ProMdl OwnerOf(const GeomItemBase& item) { return item.model->Owner(); }

}  // namespace sim
