/*
 * Lists, at level 3 only, the bodies built by the geometry builder attached to this part, as an
 * entity list whose elements ReturnEntity makes from body ids.
 */
#include "sim/host/RecordingEntityRoot.h"

#include "sim/host/BodyTopology.h"
#include "sim/host/RecordingEntity.h"

namespace simhost {

HRESULT RecordingEntityRoot::GetEntities(LONG level, HostEntityList** entities) {
  if (!entities) return E_POINTER;
  *entities = nullptr;
  return Run("HostEntityContainer::GetEntities", [&] {
    if (level != 3) return E_INVALIDARG;
    return HandOut<RecordingEntityList>(Shared(), entities, BodiesOf(Rec(), GeometryBuilderOf(Rec(), part_)),
                                        "HostEntityList", &ReturnEntity);
  });
}

}  // namespace simhost
