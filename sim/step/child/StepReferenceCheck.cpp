/*
 * Turns the entity numbers that entities refer to into places in the entity list, then checks the
 * graph they form. EntitiesByNumber gives the entities sorted by number, and both DefinedTwice and
 * the resolving walk read that view. ResolveStepReferences must run before CheckStepReferences,
 * because the check reads the references as places in the entity list, not as numbers. A reference
 * left unresolved keeps its number.
 */
#include "sim/step/child/StepReferenceCheck.h"

#include <algorithm>
#include <vector>

#include "sim/step/NestingDepth.h"
#include "sim/step/child/RadixOrder.h"

namespace simstep {

std::string DescribeStepEntity(const StepRecords& records, std::size_t entity) {
  std::string text = "#" + std::to_string(records.entities[entity].id);
  if (const std::string_view type = records.TypeOf(entity); !type.empty()) text += " " + std::string(type);
  return text + " at line " + std::to_string(records.entities[entity].line);
}

namespace {

// The entities in the order of their numbers.
class EntitiesByNumber {
 public:
  // Strictly ascending only: an equal pair (a number defined twice) also forces the sort, so
  // duplicates always sit side by side for DefinedTwice.
  explicit EntitiesByNumber(const std::deque<StepEntity>& entities) : entities_(entities) {
    // Writers number entities as they go: then the file's order is the order.
    const bool ascending = std::adjacent_find(entities.begin(), entities.end(), [](const StepEntity& a, const StepEntity& b) {
                             return a.id >= b.id;
                           }) == entities.end();
    if (!ascending) {
      order_ = RadixOrder(static_cast<std::uint32_t>(entities.size()),
                          [&](std::uint32_t e) { return entities[e].id; });
    }
  }

  std::uint32_t Size() const { return static_cast<std::uint32_t>(entities_.size()); }
  // Maps a place k in number order to a place in the file's order.
  std::uint32_t At(std::uint32_t k) const { return order_.empty() ? k : order_[k]; }
  std::uint32_t IdAt(std::uint32_t k) const { return entities_[At(k)].id; }

 private:
  const std::deque<StepEntity>& entities_;
  std::vector<std::uint32_t> order_;  // empty: the file's order
};

// The number defined twice whose second definition comes first in the file.
std::string DefinedTwice(const StepRecords& records, const EntitiesByNumber& byNumber) {
  // second starts above every place, so the first duplicate found takes it; after that only a
  // duplicate earlier in the file replaces it. first is the first entry of that run in the sorted
  // view.
  std::uint32_t first = 0, second = kNoReference, runStart = 0;
  for (std::uint32_t k = 1; k < byNumber.Size(); ++k) {
    if (byNumber.IdAt(k) != byNumber.IdAt(k - 1)) {
      runStart = k;
    } else if (byNumber.At(k) < second) {
      first = byNumber.At(runStart);
      second = byNumber.At(k);
    }
  }
  if (second == kNoReference) return {};
  return "the STEP file defines #" + std::to_string(records.entities[second].id) + " twice (lines " +
         std::to_string(records.entities[first].line) + " and " + std::to_string(records.entities[second].line) +
         "), so a reference to it is ambiguous";
}

}  // namespace

std::string ResolveStepReferences(StepRecords& records) {
  const EntitiesByNumber byNumber(records.entities);
  if (std::string twice = DefinedTwice(records, byNumber); !twice.empty()) return twice;
  std::vector<std::uint32_t>& references = records.references;
  const std::vector<std::uint32_t> order = RadixOrder(static_cast<std::uint32_t>(references.size()),
                                                      [&](std::uint32_t r) { return references[r]; });
  // One walk of both in the order of numbers; each reference is read
  // before it is overwritten with its place.
  std::uint32_t k = 0, missing = 0, lastMissing = 0, firstMissing = kNoReference;
  for (const std::uint32_t r : order) {
    const std::uint32_t id = references[r];
    while (k < byNumber.Size() && byNumber.IdAt(k) < id) ++k;
    if (k < byNumber.Size() && byNumber.IdAt(k) == id) {
      references[r] = byNumber.At(k);
      continue;
    }
    // Equal numbers arrive together, so this counts distinct missing numbers: two references to #7
    // and one to #9 give 2. The test on zero keeps a first missing #0 from matching lastMissing's
    // starting value.
    if (missing == 0 || lastMissing != id) ++missing;
    lastMissing = id;
    // The smallest place in references is the first missing reference in file order, and its
    // number is still in place.
    firstMissing = std::min(firstMissing, r);
  }
  if (missing == 0) return {};
  // The last start not above firstMissing. With starts {0,2,2,5} and firstMissing 2, this gives
  // entity 2, skipping entity 1, which refers to nothing.
  const std::size_t referrer =
      std::upper_bound(records.referenceStarts.begin(), records.referenceStarts.end(), firstMissing) -
      records.referenceStarts.begin() - 1;
  const std::string count = missing == 1 ? "an entity" : std::to_string(missing) + " entities";
  return "the STEP file refers to " + count + " it does not hold (the first, #" +
         std::to_string(references[firstMissing]) + ", from " + DescribeStepEntity(records, referrer) +
         "): it was cut short or broken";
}

std::string CheckStepReferences(const StepRecords& records) {
  const Nesting nesting = MeasureNesting(HoldsView{records.referenceStarts, records.references});
  if (!nesting.cycle.empty()) {
    std::string problem = DescribeStepEntity(records, nesting.cycle.front()) + " refers back to itself";
    // Names a second entity only when the cycle holds more than one.
    if (nesting.cycle.size() > 1) problem += " through " + DescribeStepEntity(records, nesting.cycle[1]);
    return problem;
  }
  if (nesting.depth > kStepReferenceDepthLimit) {
    return DescribeStepEntity(records, nesting.deepest) + " begins a chain of " + std::to_string(nesting.depth) +
           " references, deeper than the reader takes (" + std::to_string(kStepReferenceDepthLimit) + ")";
  }
  return {};
}

}  // namespace simstep
