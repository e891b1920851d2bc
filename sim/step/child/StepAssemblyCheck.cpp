/*
 * Finds assembly cycles and overly deep nesting from the records a STEP scan picked, the
 * parameters listed in kPicks and returned by StepAssemblyPicks. AssemblyStructure takes the picks
 * once, in order: a usage's relating and related references become an edge between
 * product-definition nodes, definition and formation references become links, and product texts
 * become names. Check builds the holds-graph from those edges, measures its nesting, and turns a
 * cycle or a depth past the limit into a message naming products. An empty result means the
 * structure passed.
 */
#include "sim/step/child/StepAssemblyCheck.h"

#include <array>
#include <optional>
#include <unordered_map>

#include "sim/step/AssemblyNesting.h"
#include "sim/step/NestingDepth.h"

namespace simstep {
namespace {

constexpr std::string_view kUsage = "NEXT_ASSEMBLY_USAGE_OCCURRENCE";
constexpr std::string_view kProduct = "PRODUCT";
constexpr std::array<std::string_view, 2> kDefinitions = {"PRODUCT_DEFINITION",
                                                          "PRODUCT_DEFINITION_WITH_ASSOCIATED_DOCUMENTS"};
constexpr std::array<std::string_view, 2> kFormations = {"PRODUCT_DEFINITION_FORMATION",
                                                         "PRODUCT_DEFINITION_FORMATION_WITH_SPECIFIED_SOURCE"};

// The parameters read: a usage's relating and related definitions, a
// definition's formation, a formation's product, a product's id and name.
constexpr std::uint32_t kRelating = 3, kRelated = 4, kFormation = 2, kOfProduct = 2, kProductId = 0, kProductName = 1;
constexpr std::array<StepPickRule, 8> kPicks = {{{kUsage, kRelating},
                                                 {kUsage, kRelated},
                                                 {kDefinitions[0], kFormation},
                                                 {kDefinitions[1], kFormation},
                                                 {kFormations[0], kOfProduct},
                                                 {kFormations[1], kOfProduct},
                                                 {kProduct, kProductId},
                                                 {kProduct, kProductName}}};
constexpr std::size_t kShownNameLength = 60;

bool IsOneOf(std::string_view type, std::span<const std::string_view> types) {
  for (const std::string_view t : types)
    if (t == type) return true;
  return false;
}

// A text's value as a message shows it: quotes and doubled quotes undone,
// line breaks dropped, control characters as '?', cut at a readable length.
std::string Unquoted(std::string_view text) {
  std::string value;
  // Starting at 1 and stopping before the last character drops the outer quotes; on a quote the
  // index skips its double, so 'a''b' yields a'b.
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') continue;
    if (c == '\'') ++i;
    value += static_cast<unsigned char>(c) < ' ' ? '?' : c;
  }
  // A 75-character name becomes its first 60 characters followed by "...".
  if (value.size() > kShownNameLength) value = value.substr(0, kShownNameLength) + "...";
  return value;
}

class AssemblyStructure {
 public:
  explicit AssemblyStructure(const StepRecords& records) : records_(records) {
    // Take depends on the order of the picks: a usage's related pick pairs with the relating pick
    // seen just before it for the same entity.
    for (const StepPick& pick : records.picks) Take(pick);
  }

  std::string Check(std::size_t depthLimit) {
    HoldsGraph graph;
    // Nodes exist only for definitions met in a usage, numbered by first appearance; the vector's
    // index is the node.
    for (const std::vector<std::uint32_t>& held : components_) graph.Add(held);
    const Nesting nesting = MeasureNesting(graph);
    if (!nesting.cycle.empty()) {
      std::vector<std::string> names;
      for (const std::uint32_t node : nesting.cycle) names.push_back(NameOf(definitions_[node]));
      return AssemblyContainsItself(names);
    }
    if (nesting.depth > depthLimit)
      return AssemblyTooDeep(NameOf(definitions_[nesting.deepest]), nesting.depth, depthLimit);
    return {};
  }

 private:
  void Take(const StepPick& pick) {
    const std::string_view type = records_.TypeOf(pick.entity);
    const bool reference = pick.reference != kNoReference;
    // Place 0 is never read for a pick without a reference: text picks go through TextOf instead.
    const std::uint32_t place = reference ? records_.references[pick.reference] : 0;
    if (type == kUsage && reference) {
      // A usage's picks come in parameter order; its related definition is the last.
      if (usage_ != pick.entity) relating_.reset();
      usage_ = pick.entity;
      if (pick.parameter == kRelating) relating_ = place;
      if (pick.parameter == kRelated && relating_) AddUsage(*relating_, place);
    } else if (reference && (IsOneOf(type, kDefinitions) || IsOneOf(type, kFormations))) {
      // One map serves both steps because the definition and its formation are different entities:
      // the definition maps to its formation, the formation to its product.
      link_[pick.entity] = place;
    } else if (type == kProduct && !reference) {
      std::string value = Unquoted(records_.TextOf(pick));
      // An id fills only an empty slot, while a name always replaces it; a name of '' therefore
      // leaves the slot empty and NameOf falls back to the definition's number.
      if (pick.parameter == kProductName || name_[pick.entity].empty()) name_[pick.entity] = std::move(value);
    }
  }

  void AddUsage(std::uint32_t relating, std::uint32_t related) {
    const std::optional<std::uint32_t> parent = DefinitionNode(relating);
    // The related entity is made a node only when the relating one is a definition, so a rejected
    // usage adds no stray node.
    const std::optional<std::uint32_t> child = parent ? DefinitionNode(related) : std::nullopt;
    if (parent && child) components_[*parent].push_back(*child);
  }

  std::optional<std::uint32_t> DefinitionNode(std::uint32_t entity) {
    if (!IsOneOf(records_.TypeOf(entity), kDefinitions)) return std::nullopt;
    // A definition used many times keeps the node it got first; only a new one grows both vectors
    // together.
    const auto [node, added] = nodeOf_.emplace(entity, static_cast<std::uint32_t>(definitions_.size()));
    if (added) {
      definitions_.push_back(entity);
      components_.emplace_back();
    }
    return node->second;
  }

  // The product's name (its id when it has none) of a definition, or the
  // definition's number where the file does not link them.
  std::string NameOf(std::uint32_t definition) const {
    std::uint32_t at = definition;
    // Exactly two hops lead from a definition to a formation and then to a product; a missing link
    // at either hop yields the number.
    for (int step = 0; step < 2; ++step) {
      const auto next = link_.find(at);
      if (next == link_.end()) return "#" + std::to_string(records_.entities[definition].id);
      at = next->second;
    }
    const auto name = name_.find(at);
    if (name == name_.end() || name->second.empty()) return "#" + std::to_string(records_.entities[definition].id);
    return name->second;
  }

  const StepRecords& records_;
  // No usage has been seen until the first usage pick arrives.
  std::uint32_t usage_ = kNoReference;
  std::optional<std::uint32_t> relating_;
  std::unordered_map<std::uint32_t, std::uint32_t> link_;    // definition to formation, formation to product
  std::unordered_map<std::uint32_t, std::string> name_;      // of a product
  std::unordered_map<std::uint32_t, std::uint32_t> nodeOf_;  // definition entity to its node
  std::vector<std::uint32_t> definitions_;                   // node to definition entity
  std::vector<std::vector<std::uint32_t>> components_;       // node to the nodes it holds
};

}  // namespace

std::span<const StepPickRule> StepAssemblyPicks() { return kPicks; }

std::string CheckStepAssembly(const StepRecords& records, std::size_t depthLimit) {
  return AssemblyStructure(records).Check(depthLimit);
}

}  // namespace simstep
