/*
 * Records the geometry a module builds: each create, child and link call becomes an EntityRecord
 * under this builder's id in the shared Recording, and the new entity is handed back as a host
 * entity object. Entities passed back are accepted only while still in the entity table. EndBody
 * marks body ends by the builder's entity count, and GetEntities enumerates the bodies derived
 * from these records.
 */
#include "sim/host/RecordingBuilder.h"

#include "host/IABrEvaluator.h"
#include "sim/host/BodyTopology.h"
#include "sim/host/HostValues.h"
#include "sim/host/RecordingEntity.h"

namespace simhost {

// 0 means refused. The id must be in the current entity table, so an entity already released, even
// one held for its reference, is not accepted.
int RecordingBuilder::EntityId(HostEntity* entity) {
  const int id = RecordIdOf(entity);
  return Rec().HasEntity(id) ? id : 0;
}

HRESULT RecordingBuilder::CreateEntity(LONG kind, LONG intCount, const LONG* ints, LONG realCount,
                                       const double* reals, IABrEvaluator* evaluator, HostEntity** entity) {
  if (!entity) return E_POINTER;
  *entity = nullptr;
  return Run("HostGeometryBuilder::CreateEntity", [&] {
    // Negative counts, or a missing array with a nonzero count, are refused before any record is
    // made; a zero count with a null array records an empty list.
    if (intCount < 0 || realCount < 0 || (intCount > 0 && !ints) || (realCount > 0 && !reals))
      return E_INVALIDARG;
    EntityRecord record;
    record.role = EntityRecord::Role::Entity;
    record.builder = id_;
    record.kind = kind;
    record.ints.assign(ints, ints + intCount);
    record.reals.assign(reals, reals + realCount);
    record.evaluator = evaluator;
    return ReturnEntity(Shared(), Rec().AddEntity(std::move(record)), entity);
  });
}

HRESULT RecordingBuilder::AddChild(HostEntity* entity, LONG code, HostEntity** child, LONG flag) {
  if (!child) return E_POINTER;
  *child = nullptr;
  return Run("HostGeometryBuilder::AddChild", [&] {
    const int parent = EntityId(entity);
    if (!parent) return E_INVALIDARG;
    EntityRecord record;
    record.role = EntityRecord::Role::Child;
    record.builder = id_;
    record.parent = parent;
    record.code = code;
    record.flag = flag;
    return ReturnEntity(Shared(), Rec().AddEntity(std::move(record)), child);
  });
}

HRESULT RecordingBuilder::FinishEntity(HostEntity* parent, HostEntity* child, HostEntity* context, LONG sense,
                                       LONG relation, HostEntity** link, LONG flag) {
  // The link is optional: when it is null, the link is still recorded and S_OK is returned without
  // an object.
  if (link) *link = nullptr;
  return Run("HostGeometryBuilder::FinishEntity", [&] {
    EntityRecord record;
    record.role = EntityRecord::Role::Link;
    record.builder = id_;
    record.parent = EntityId(parent);
    record.child = EntityId(child);
    // A null context gives 0, but a non-null context that is not in the table is refused, like a
    // bad parent or child.
    record.context = context ? EntityId(context) : 0;
    if (!record.parent || !record.child || (context && !record.context)) return E_INVALIDARG;
    record.sense = sense;
    record.relation = relation;
    record.flag = flag;
    const int id = Rec().AddEntity(std::move(record));
    return link ? ReturnEntity(Shared(), id, link) : S_OK;
  });
}

HRESULT RecordingBuilder::Complete(LONG mode) {
  return Run("HostGeometryBuilder::Complete", [&] {
    Rec().Builder(id_).completes.push_back(mode);
    return S_OK;
  });
}

HRESULT RecordingBuilder::EndBody() {
  return Run("HostGeometryBuilder::EndBody", [&] {
    BuilderRecord& builder = Rec().Builder(id_);
    // A body's end is the builder's entity count at that moment: after 12 entities, the first
    // EndBody stores 12.
    builder.bodyEnds.push_back(builder.entities.size());
    return S_OK;
  });
}

HRESULT RecordingBuilder::GetEntities(HostEntityEnumerator** bodies) {
  if (!bodies) return E_POINTER;
  *bodies = nullptr;
  return Run("HostGeometryBuilder::GetEntities", [&] {
    // The bodies are derived from the builder's entity list and body ends as they stand at this
    // call.
    return HandOut<RecordingEntityEnumerator>(Shared(), bodies, BodiesOf(Rec(), id_));
  });
}

HRESULT RecordingBuilder::SetMode(LONG mode) {
  return Run("HostBuilderConfig::SetMode", [&] {
    Rec().Builder(id_).mode = mode;
    return S_OK;
  });
}

}  // namespace simhost
