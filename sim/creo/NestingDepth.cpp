#include "sim/creo/NestingDepth.h"

#include <algorithm>

namespace sim {

void HoldsGraph::Add(const std::vector<std::uint32_t>& held) {
  targets.insert(targets.end(), held.begin(), held.end());
  offsets.push_back(static_cast<std::uint32_t>(targets.size()));
}

namespace {

enum class Mark : std::uint8_t { kUnseen, kOnPath, kDone };

struct Step {
  std::uint32_t node;
  std::uint32_t next;  // the next of its relations to follow
};

}  // namespace

// A depth-first walk that keeps its path on a stack: a node met again while
// it is on the path closes a cycle; a node's height is known when all it
// holds are done.
Nesting MeasureNesting(const HoldsGraph& graph) {
  const std::size_t size = graph.Size();
  std::vector<Mark> marks(size, Mark::kUnseen);
  std::vector<std::uint32_t> height(size, 0);
  std::vector<Step> path;
  Nesting nesting;
  for (std::uint32_t start = 0; start < size; ++start) {
    if (marks[start] != Mark::kUnseen) continue;
    marks[start] = Mark::kOnPath;
    path.push_back({start, graph.offsets[start]});
    while (!path.empty()) {
      Step& step = path.back();
      if (step.next == graph.offsets[step.node + 1]) {
        marks[step.node] = Mark::kDone;
        const std::uint32_t done = step.node;
        path.pop_back();
        if (!path.empty()) height[path.back().node] = std::max(height[path.back().node], height[done] + 1);
        continue;
      }
      const std::uint32_t held = graph.targets[step.next++];
      if (marks[held] == Mark::kDone) {
        height[step.node] = std::max(height[step.node], height[held] + 1);
      } else if (marks[held] == Mark::kOnPath) {
        auto first = std::find_if(path.begin(), path.end(), [&](const Step& s) { return s.node == held; });
        for (; first != path.end(); ++first) nesting.cycle.push_back(first->node);
        return nesting;
      } else {
        marks[held] = Mark::kOnPath;
        path.push_back({held, graph.offsets[held]});
      }
    }
  }
  for (std::uint32_t node = 0; node < size; ++node) {
    if (height[node] > nesting.depth) {
      nesting.depth = height[node];
      nesting.deepest = node;
    }
  }
  return nesting;
}

}  // namespace sim
