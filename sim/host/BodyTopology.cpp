#include "sim/host/BodyTopology.h"

#include <algorithm>
#include <map>

namespace simhost {
namespace {

using Role = EntityRecord::Role;

// The links (or context objects) of a builder by the entity they hang from.
std::map<int, std::vector<const EntityRecord*>> ByParent(const Recording& recording, int builder, Role role) {
  std::map<int, std::vector<const EntityRecord*>> index;
  if (builder < 1 || builder > static_cast<int>(recording.builders.size())) return index;
  for (int id : recording.builders[builder - 1].entities) {
    const EntityRecord& record = recording.entities[id - 1];
    if (record.role == role) index[record.parent].push_back(&record);
  }
  return index;
}

void AddOnce(std::vector<int>& list, int id) {
  if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

const std::vector<const EntityRecord*>& At(const std::map<int, std::vector<const EntityRecord*>>& index, int id) {
  static const std::vector<const EntityRecord*> none;
  auto found = index.find(id);
  return found == index.end() ? none : found->second;
}

FaceTopology FaceOf(const std::map<int, std::vector<const EntityRecord*>>& links,
                    const std::map<int, std::vector<const EntityRecord*>>& children, int face) {
  FaceTopology topology;
  topology.id = face;
  for (const EntityRecord* loop : At(children, face)) topology.loops.push_back({loop->id, loop->code, {}, {}});
  for (const EntityRecord* link : At(links, face)) {
    auto loop = std::find_if(topology.loops.begin(), topology.loops.end(),
                             [&](const LoopTopology& l) { return l.id == link->context; });
    if (loop == topology.loops.end()) {
      loop =
          std::find_if(topology.loops.begin(), topology.loops.end(), [](const LoopTopology& l) { return l.id == 0; });
      if (loop == topology.loops.end()) loop = topology.loops.insert(topology.loops.end(), LoopTopology{});
    }
    loop->edges.push_back(link->child);
    loop->senses.push_back(link->sense);
  }
  return topology;
}

}  // namespace

std::vector<int> BodiesOf(const Recording& recording, int builder) {
  std::vector<int> bodies;
  if (builder < 1 || builder > static_cast<int>(recording.builders.size())) return bodies;
  for (int id : recording.builders[builder - 1].entities) {
    const EntityRecord& record = recording.entities[id - 1];
    if (record.role == Role::Entity && IsBodyKind(record.kind)) bodies.push_back(id);
  }
  return bodies;
}

int GeometryBuilderOf(const Recording& recording, int part) {
  // A chain of shared geometry ends at a part with its own builder; the
  // bound keeps a malformed chain from looping.
  for (std::size_t hops = 0; part > 0 && hops <= recording.parts.size(); ++hops) {
    const PartRecord& record = recording.parts[part - 1];
    if (record.builder) return *record.builder;
    part = record.sharedWith.value_or(0);
  }
  return 0;
}

BodyTopology TopologyOf(const Recording& recording, int body) {
  BodyTopology topology;
  topology.id = body;
  const EntityRecord& record = recording.entities.at(body - 1);
  const auto links = ByParent(recording, record.builder, Role::Link);
  const auto children = ByParent(recording, record.builder, Role::Child);
  for (const EntityRecord* link : At(links, body)) {
    if (record.kind == 17) {
      AddOnce(topology.edges, link->child);
      continue;
    }
    FaceTopology face = FaceOf(links, children, link->child);
    for (const LoopTopology& loop : face.loops)
      for (int edge : loop.edges) AddOnce(topology.edges, edge);
    topology.faces.push_back(std::move(face));
  }
  for (int edge : topology.edges)
    for (const EntityRecord* link : At(links, edge))
      if (recording.entities[link->child - 1].kind == 1) AddOnce(topology.vertices, link->child);
  return topology;
}

std::vector<int> VerticesOf(const Recording& recording, int edge) {
  std::vector<int> vertices;
  const EntityRecord& record = recording.entities.at(edge - 1);
  const auto links = ByParent(recording, record.builder, Role::Link);
  for (const EntityRecord* link : At(links, edge))
    if (recording.entities[link->child - 1].kind == 1) vertices.push_back(link->child);
  return vertices;
}

}  // namespace simhost
