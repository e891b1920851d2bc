#include "sim/step/NestingDepth.h"

#include <algorithm>

namespace simstep {

void HoldsGraph::Add(const std::vector<std::uint32_t>& held) {
  targets.insert(targets.end(), held.begin(), held.end());
  offsets.push_back(static_cast<std::uint32_t>(targets.size()));
}

namespace {

// A node's state in the walk: unseen, on the path, or done with its
// height (below 2^32 - 2: there are fewer nodes).
constexpr std::uint32_t kUnseen = 0xFFFFFFFF;
constexpr std::uint32_t kOnPath = 0xFFFFFFFE;

struct Step {
  std::uint32_t node;
  std::uint32_t next;  // the next of its relations to follow
};

}  // namespace

// A depth-first walk that keeps its path on a stack: a node met again while
// it is on the path closes a cycle; a node's height is known when all it
// holds are done.
Nesting MeasureNesting(HoldsView graph) {
  const std::size_t size = graph.Size();
  std::vector<std::uint32_t> state(size, kUnseen);
  std::vector<std::uint32_t> height;  // of the nodes on the path, so far
  std::vector<Step> path;
  Nesting nesting;
  for (std::uint32_t start = 0; start < size; ++start) {
    if (state[start] != kUnseen) continue;
    state[start] = kOnPath;
    path.push_back({start, graph.offsets[start]});
    height.push_back(0);
    while (!path.empty()) {
      Step& step = path.back();
      if (step.next == graph.offsets[step.node + 1]) {
        const std::uint32_t done = height.back();
        state[step.node] = done;
        if (done > nesting.depth || (done == nesting.depth && step.node < nesting.deepest)) {
          nesting.depth = done;
          nesting.deepest = step.node;
        }
        path.pop_back();
        height.pop_back();
        if (!path.empty()) height.back() = std::max(height.back(), done + 1);
        continue;
      }
      const std::uint32_t held = graph.targets[step.next++];
      if (state[held] == kOnPath) {
        auto first = std::find_if(path.begin(), path.end(), [&](const Step& s) { return s.node == held; });
        for (; first != path.end(); ++first) nesting.cycle.push_back(first->node);
        return nesting;
      }
      if (state[held] != kUnseen) {
        height.back() = std::max(height.back(), state[held] + 1);
      } else {
        state[held] = kOnPath;
        path.push_back({held, graph.offsets[held]});
        height.push_back(0);
      }
    }
  }
  return nesting;
}

}  // namespace simstep
