// Model.h first: its Handle() is also the name of an OpenCASCADE macro.
#include "sim/creo/Model.h"
#include "sim/creo/GeomHandles.h"

#include <unordered_set>

#include "sim/creo/GeomModel.h"
#include "sim/creo/GeomModelState.h"

namespace sim {
namespace {

std::unordered_set<const void*>& Registry() {
  static std::unordered_set<const void*> objects;
  return objects;
}

}  // namespace

void RegisterGeomObject(const void* object) { Registry().insert(object); }
void UnregisterGeomObject(const void* object) { Registry().erase(object); }
bool IsGeomObject(const void* object) { return Registry().count(object) != 0; }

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
