/*
 * Checks the entity numbers of scanned STEP records before the reader sees them. IndexStepEntities
 * builds the number-to-position map and has to run first, since CheckStepReferences resolves every
 * reference through that index. CheckStepReferences first reports numbers that are referred to but
 * never defined. It then turns the references into a HoldsGraph of positions, one group of targets
 * per entity in entity order, and asks MeasureNesting for a cycle or the depth of the longest
 * chain. Each function answers with a problem text, empty when there is none, and stops at the
 * first problem.
 */
#include "sim/creo/StepReferenceCheck.h"

#include <unordered_set>
#include <vector>

#include "sim/creo/NestingDepth.h"

namespace sim {

std::string DescribeStepEntity(const StepEntity& entity) {
  std::string text = "#" + std::to_string(entity.id);
  if (!entity.type.empty()) text += " " + std::string(entity.type);
  return text + " at line " + std::to_string(entity.line);
}

std::string IndexStepEntities(const StepRecords& records, StepEntityIndex& index) {
  // Cleared first, so a reused map holds only this file's entities; after a duplicate it is left
  // only partly filled.
  index.clear();
  index.reserve(records.entities.size());
  for (std::size_t e = 0; e < records.entities.size(); ++e) {
    // emplace keeps the first position for a number, so at->second names the earlier definition in
    // the message.
    const auto [at, added] = index.emplace(records.entities[e].id, static_cast<std::uint32_t>(e));
    if (!added) {
      return "the STEP file defines #" + std::to_string(records.entities[e].id) + " twice (lines " +
             std::to_string(records.entities[at->second].line) + " and " + std::to_string(records.entities[e].line) +
             "), so a reference to it is ambiguous";
    }
  }
  return {};
}

namespace {

// Each absent number is counted once through the set, and only the first absent number in scan
// order is remembered, with the entity that refers to it.
std::string MissingEntities(const StepRecords& records, const StepEntityIndex& index) {
  std::unordered_set<std::uint64_t> missing;
  const StepEntity* firstReferrer = nullptr;
  std::uint64_t first = 0;
  for (std::size_t e = 0; e < records.entities.size(); ++e) {
    for (const std::uint64_t id : records.ReferencesOf(e)) {
      // A failed insert means the number is already counted, so repeated references neither raise
      // the count nor move the first referrer.
      if (index.contains(id) || !missing.insert(id).second) continue;
      if (!firstReferrer) {
        firstReferrer = &records.entities[e];
        first = id;
      }
    }
  }
  if (missing.empty()) return {};
  // Example: references to absent #7, #7 and #9 give a set of two, so "2 entities", with #7 named
  // as the first.
  const std::string count = missing.size() == 1 ? "an entity" : std::to_string(missing.size()) + " entities";
  return "the STEP file refers to " + count + " it does not hold (the first, #" + std::to_string(first) +
         ", from " + DescribeStepEntity(*firstReferrer) + "): it was cut short or broken";
}

}  // namespace

std::string CheckStepReferences(const StepRecords& records, const StepEntityIndex& index) {
  // This has to come first: index.at below throws for a number the index does not hold.
  if (std::string missing = MissingEntities(records, index); !missing.empty()) return missing;
  HoldsGraph graph;
  graph.offsets.reserve(records.entities.size() + 1);
  graph.targets.reserve(records.references.size());
  for (std::size_t e = 0; e < records.entities.size(); ++e) {
    for (const std::uint64_t id : records.ReferencesOf(e)) graph.targets.push_back(index.at(id));
    // After entity e, its offsets entry is the running count of targets; e.g. entities with 2 and
    // then 1 reference push 2 and then 3.
    graph.offsets.push_back(static_cast<std::uint32_t>(graph.targets.size()));
  }
  // Targets are positions in records.entities, not entity numbers, so cycle and deepest index the
  // entities directly.
  const Nesting nesting = MeasureNesting(graph);
  if (!nesting.cycle.empty()) {
    // Only the first two members of the cycle are named; a one-member cycle is an entity that
    // refers to itself directly.
    std::string problem = DescribeStepEntity(records.entities[nesting.cycle.front()]) + " refers back to itself";
    if (nesting.cycle.size() > 1) problem += " through " + DescribeStepEntity(records.entities[nesting.cycle[1]]);
    return problem;
  }
  // A depth equal to the limit still passes.
  if (nesting.depth > kStepReferenceDepthLimit) {
    return DescribeStepEntity(records.entities[nesting.deepest]) + " begins a chain of " +
           std::to_string(nesting.depth) + " references, deeper than the reader takes (" +
           std::to_string(kStepReferenceDepthLimit) + ")";
  }
  return {};
}

}  // namespace sim
