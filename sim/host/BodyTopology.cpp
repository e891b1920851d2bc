/*
 * Reads the body, face, loop, edge and vertex structure of a Recording. BuilderIndex groups one
 * builder's entity records by parent, Link records into links_ and Child records into children_.
 * FaceOf, Topology and VerticesOf then walk these maps downward from a body to its faces, loops,
 * edges and vertices. TopologyOf and VerticesOf build a fresh index for the entity's builder on
 * every call, while GeometryBuilderOf follows shared-geometry parts to the builder that holds
 * their geometry.
 */
#include "sim/host/BodyTopology.h"

#include <algorithm>
#include <unordered_set>

namespace simhost {
namespace {

using Role = EntityRecord::Role;

// A list of ids, each once, in the order first seen.
class FirstSeen {
 public:
  // Only a reference to the list is held, so the list must outlive this object.
  explicit FirstSeen(std::vector<int>& list) : list_(list) {}
  void Add(int id) {
    if (seen_.insert(id).second) list_.push_back(id);
  }

 private:
  std::vector<int>& list_;
  std::unordered_set<int> seen_;
};

// What a map holds for an id; an empty value when it holds none.
template <class Map>
const typename Map::mapped_type& HangingFrom(const Map& map, int id) {
  // A static empty value keeps the returned reference valid for ids the map does not hold.
  static const typename Map::mapped_type none;
  auto found = map.find(id);
  return found == map.end() ? none : found->second;
}

}  // namespace

BuilderIndex::BuilderIndex(const Recording& recording, int builder) : recording_(recording) {
  // Builders are numbered from 1; an out-of-range builder leaves both maps empty, so every lookup
  // answers empty.
  if (builder < 1 || builder > static_cast<int>(recording.builders.size())) return;
  for (int id : recording.builders[builder - 1].entities) {
    const EntityRecord& record = recording.Entity(id);
    // The maps keep pointers into the recording, and recording_ is a reference, so the recording
    // must outlive the index.
    if (record.role == Role::Link) links_[record.parent].push_back(&record);
    if (record.role == Role::Child) children_[record.parent].push_back(&record);
  }
}

const BuilderIndex::Hanging& BuilderIndex::LinksOf(int id) const { return HangingFrom(links_, id); }

const BuilderIndex::Hanging& BuilderIndex::ChildrenOf(int id) const { return HangingFrom(children_, id); }

FaceTopology BuilderIndex::FaceOf(int face) const {
  FaceTopology topology;
  topology.id = face;
  // Each child of the face starts a loop with its id and code and no edges yet.
  for (const EntityRecord* loop : ChildrenOf(face)) topology.loops.push_back({loop->id, loop->code, {}, {}});
  for (const EntityRecord* link : LinksOf(face)) {
    // A link goes to the loop named by its context; links whose loop is not a child of the face
    // share one loop of id 0, created on first need. Example: child loop 7 and links with contexts
    // 7, 9 and 9 put the first in loop 7 and both others in a new id-0 loop appended after it.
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

BodyTopology BuilderIndex::Topology(int body) const {
  BodyTopology topology;
  topology.id = body;
  const EntityRecord& record = recording_.Entity(body);
  FirstSeen edges(topology.edges);
  for (const EntityRecord* link : LinksOf(body)) {
    // For a body record of kind 17, its links are taken as edges directly, with no faces.
    if (record.kind == 17) {
      edges.Add(link->child);
      continue;
    }
    FaceTopology face = FaceOf(link->child);
    // Edges are gathered in first-seen order across faces and loops, each once even when two faces
    // share it.
    for (const LoopTopology& loop : face.loops)
      for (int edge : loop.edges) edges.Add(edge);
    topology.faces.push_back(std::move(face));
  }
  FirstSeen vertices(topology.vertices);
  // Only link children of kind 1 count as vertices, each once, in the order of the edges.
  for (int edge : topology.edges)
    for (const EntityRecord* link : LinksOf(edge))
      if (recording_.Entity(link->child).kind == 1) vertices.Add(link->child);
  return topology;
}

std::vector<int> BuilderIndex::VerticesOf(int edge) const {
  std::vector<int> vertices;
  for (const EntityRecord* link : LinksOf(edge))
    if (recording_.Entity(link->child).kind == 1) vertices.push_back(link->child);
  return vertices;
}

std::vector<int> BodiesOf(const Recording& recording, int builder) {
  std::vector<int> bodies;
  if (builder < 1 || builder > static_cast<int>(recording.builders.size())) return bodies;
  for (int id : recording.builders[builder - 1].entities) {
    const EntityRecord& record = recording.Entity(id);
    // Only records with the Entity role and a body kind are taken.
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
  // The whole index of the body's builder is rebuilt for this single body.
  return BuilderIndex(recording, recording.Entity(body).builder).Topology(body);
}

std::vector<int> VerticesOf(const Recording& recording, int edge) {
  return BuilderIndex(recording, recording.Entity(edge).builder).VerticesOf(edge);
}

}  // namespace simhost
