// The shape of what a builder received, read back from its links: the bodies,
// each body's faces with their loops of edges, its edges and its vertices.
#pragma once

#include <unordered_map>
#include <vector>

#include "sim/host/Recording.h"

namespace simhost {

// Entity kinds of bodies: solid, sheet, curve.
inline bool IsBodyKind(int kind) { return kind == 8 || kind == 16 || kind == 17; }

// The bodies a builder made, in order.
std::vector<int> BodiesOf(const Recording& recording, int builder);
// The builder whose geometry a part carries (through shared geometry); 0 for
// none.
int GeometryBuilderOf(const Recording& recording, int part);

struct LoopTopology {
  int id = 0;    // the AddChild object; 0 for edges linked to the face without one of its loops
  int code = 0;  // AddChild's code
  std::vector<int> edges;   // in link order
  std::vector<int> senses;  // the sense of each edge's link
};

struct FaceTopology {
  int id = 0;
  std::vector<LoopTopology> loops;
};

struct BodyTopology {
  int id = 0;
  std::vector<FaceTopology> faces;  // faces linked to the body, in link order
  std::vector<int> edges;           // edges of the faces' loops (curves of a curve body), first seen first
  std::vector<int> vertices;        // vertices linked to those edges, first seen first
};

// The links and context objects of one builder by the entity they hang
// from, made once: reading a body or an edge back costs what it holds, not
// what the builder holds.
class BuilderIndex {
 public:
  BuilderIndex(const Recording& recording, int builder);

  BodyTopology Topology(int body) const;
  // Vertices linked to an edge or curve, in link order.
  std::vector<int> VerticesOf(int edge) const;

 private:
  using Hanging = std::vector<const EntityRecord*>;
  const Hanging& LinksOf(int id) const;
  const Hanging& ChildrenOf(int id) const;
  FaceTopology FaceOf(int face) const;

  const Recording& recording_;
  std::unordered_map<int, Hanging> links_;
  std::unordered_map<int, Hanging> children_;
};

// One body or edge alone (each indexes the builder that made it).
BodyTopology TopologyOf(const Recording& recording, int body);
std::vector<int> VerticesOf(const Recording& recording, int edge);

}  // namespace simhost
