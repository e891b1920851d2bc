// How deep a graph of "holds" relations nests (an assembly's components, an
// entity's references): the longest chain of relations from any node, or
// a node that holds itself. One walk over nodes and relations, with its own
// stack instead of recursion, so no nesting a file describes can exhaust
// the program's.
//
// This header carries no OpenCASCADE type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace simstep {

// Node n holds targets[offsets[n]] up to targets[offsets[n + 1]];
// offsets has one entry more than there are nodes.
struct HoldsView {
  std::span<const std::uint32_t> offsets;
  std::span<const std::uint32_t> targets;

  std::size_t Size() const { return offsets.size() - 1; }
};

// A graph built node by node.
struct HoldsGraph {
  std::vector<std::uint32_t> offsets{0};
  std::vector<std::uint32_t> targets;

  std::size_t Size() const { return offsets.size() - 1; }
  // Adds the next node, holding these.
  void Add(const std::vector<std::uint32_t>& held);
  operator HoldsView() const { return {offsets, targets}; }
};

struct Nesting {
  std::size_t depth = 0;     // relations on the longest chain (0: no node holds another)
  std::uint32_t deepest = 0;  // the node that chain starts from
  // A chain of nodes each holding the next and the last holding the first;
  // empty when no node holds itself. The depth is not measured then.
  std::vector<std::uint32_t> cycle;
};

Nesting MeasureNesting(HoldsView graph);

}  // namespace simstep
