/*
 * Finds assemblies in a parsed STEP file that contain themselves or nest deeper than the session
 * allows. AssemblyStructure goes through the picked parameters in record order. Each usage's
 * relating and related definitions become a parent-to-child edge between nodes numbered by first
 * appearance, and each definition is linked to its formation and each formation to its product.
 * Check gives the edges to MeasureNesting and turns a cycle or too great a depth into a one-line
 * message naming products; an empty string means neither was found. StepAssemblyTypes exposes the
 * six entity types whose picks Take reads.
 */
#include "sim/creo/StepAssemblyCheck.h"

#include <array>
#include <optional>
#include <unordered_map>

#include "sim/creo/NestingDepth.h"

namespace sim {
namespace {

constexpr std::string_view kUsage = "NEXT_ASSEMBLY_USAGE_OCCURRENCE";
constexpr std::string_view kProduct = "PRODUCT";
constexpr std::array<std::string_view, 2> kDefinitions = {"PRODUCT_DEFINITION",
                                                          "PRODUCT_DEFINITION_WITH_ASSOCIATED_DOCUMENTS"};
constexpr std::array<std::string_view, 2> kFormations = {"PRODUCT_DEFINITION_FORMATION",
                                                         "PRODUCT_DEFINITION_FORMATION_WITH_SPECIFIED_SOURCE"};
constexpr std::array<std::string_view, 6> kTypes = {kUsage,         kProduct,      kDefinitions[0],
                                                    kDefinitions[1], kFormations[0], kFormations[1]};

// The parameters read: a usage's relating and related definitions, a
// definition's formation, a formation's product, a product's id and name.
constexpr std::size_t kRelating = 3, kRelated = 4, kFormation = 2, kOfProduct = 2, kProductId = 0, kProductName = 1;
constexpr std::size_t kShownNameLength = 60;

bool IsOneOf(std::string_view type, std::span<const std::string_view> types) {
  for (const std::string_view t : types)
    if (t == type) return true;
  return false;
}

// The first character, the '#' of a reference, is skipped and the rest is read as decimal digits;
// "#123" gives 123.
std::uint64_t EntityNumber(std::string_view name) {
  std::uint64_t id = 0;
  for (const char digit : name.substr(1)) id = id * 10 + static_cast<std::uint64_t>(digit - '0');
  return id;
}

// A text's value as a message shows it: quotes and doubled quotes undone,
// line breaks dropped, control characters as '?', cut at a readable length.
std::string Unquoted(std::string_view text) {
  std::string value;
  // Starting at 1 and stopping before the last character drops the enclosing quotes; a quote
  // inside is the first of a doubled pair, so i skips the second, and 'O''Brien' gives O'Brien.
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') continue;
    if (c == '\'') ++i;
    value += static_cast<unsigned char>(c) < ' ' ? '?' : c;
  }
  // A value longer than 60 characters is cut to 60 and gets "..." added.
  if (value.size() > kShownNameLength) value = value.substr(0, kShownNameLength) + "...";
  return value;
}

class AssemblyStructure {
 public:
  AssemblyStructure(const StepRecords& records, const StepEntityIndex& index) : records_(records), index_(index) {
    // Picks are taken in record order, which AddUsage relies on to pair each usage's two
    // definitions.
    for (const StepPick& pick : records.picks) Take(pick);
  }

  std::string Check() {
    HoldsGraph graph;
    // Each node's list of held nodes is added in node order.
    for (const std::vector<std::uint32_t>& held : components_) graph.Add(held);
    const Nesting nesting = MeasureNesting(graph);
    if (!nesting.cycle.empty()) {
      std::vector<std::string> names;
      // The cycle's nodes are named by product, for the message.
      for (const std::uint32_t node : nesting.cycle) names.push_back(NameOf(definitions_[node]));
      return AssemblyContainsItself(names);
    }
    // The deepest node names the assembly in the message, together with the depth measured.
    if (nesting.depth > kAssemblyDepthLimit) return AssemblyTooDeep(NameOf(definitions_[nesting.deepest]), nesting.depth);
    return {};
  }

 private:
  void Take(const StepPick& pick) {
    const std::string_view type = records_.entities[pick.entity].type;
    const bool reference = pick.value.kind == StepToken::kEntityName;
    // The relating definition goes in slot 0 and the related one in slot 1; because the related
    // parameter comes later, the edge is added when it arrives.
    if (type == kUsage && reference && (pick.parameter == kRelating || pick.parameter == kRelated)) {
      usage_[pick.parameter == kRelating ? 0 : 1] = EntityNumber(pick.value.text);
      if (pick.parameter == kRelated) AddUsage();
    } else if (reference && pick.parameter == kFormation && IsOneOf(type, kDefinitions)) {
      link_[pick.entity] = EntityNumber(pick.value.text);
    } else if (reference && pick.parameter == kOfProduct && IsOneOf(type, kFormations)) {
      link_[pick.entity] = EntityNumber(pick.value.text);
    } else if (type == kProduct && !reference && (pick.parameter == kProductName || pick.parameter == kProductId)) {
      std::string value = Unquoted(pick.value.text);
      // A name always replaces what is stored, but an id is kept only while there is no name, so a
      // product named "Frame" with id "F-1" shows as Frame in either order.
      if (pick.parameter == kProductName || name_[pick.entity].empty()) name_[pick.entity] = std::move(value);
    }
  }

  // A usage's picks come in parameter order; its related definition is the last.
  void AddUsage() {
    const std::optional<std::uint32_t> parent = DefinitionNode(usage_[0]);
    // The child is looked up only when the parent is a definition, so a usage that fails check
    // adds no node for its child.
    const std::optional<std::uint32_t> child = parent ? DefinitionNode(usage_[1]) : std::nullopt;
    if (parent && child) components_[*parent].push_back(*child);
    // Both slots are cleared so the next usage starts empty.
    usage_ = {};
  }

  std::optional<std::uint32_t> DefinitionNode(std::uint64_t id) {
    const auto found = index_.find(id);
    if (found == index_.end() || !IsOneOf(records_.entities[found->second].type, kDefinitions)) return std::nullopt;
    // A definition gets the next node number the first time it is seen; each later sight returns
    // the same node.
    const auto [node, added] = nodeOf_.emplace(found->second, static_cast<std::uint32_t>(definitions_.size()));
    if (added) {
      definitions_.push_back(found->second);
      components_.emplace_back();
    }
    return node->second;
  }

  // The product's name (its id when it has none) of a definition, or the
  // definition's number where the file does not link them.
  std::string NameOf(std::uint32_t definition) const {
    std::uint32_t at = definition;
    // Two hops lead from definition to formation to product; a missing link or an unindexed target
    // falls back to the definition's "#id".
    for (int step = 0; step < 2; ++step) {
      const auto next = link_.find(at);
      if (next == link_.end() || !index_.contains(next->second)) return "#" + std::to_string(records_.entities[definition].id);
      at = index_.at(next->second);
    }
    const auto name = name_.find(at);
    // A product without a name or id also falls back to the definition's number.
    if (name == name_.end() || name->second.empty()) return "#" + std::to_string(records_.entities[definition].id);
    return name->second;
  }

  const StepRecords& records_;
  const StepEntityIndex& index_;
  std::array<std::uint64_t, 2> usage_{};
  std::unordered_map<std::uint32_t, std::uint64_t> link_;  // definition to formation, formation to product
  std::unordered_map<std::uint32_t, std::string> name_;     // of a product
  std::unordered_map<std::uint32_t, std::uint32_t> nodeOf_;  // definition entity to its node
  std::vector<std::uint32_t> definitions_;                   // node to definition entity
  std::vector<std::vector<std::uint32_t>> components_;       // node to the nodes it holds
};

}  // namespace

std::span<const std::string_view> StepAssemblyTypes() { return kTypes; }

std::string CheckStepAssembly(const StepRecords& records, const StepEntityIndex& index) {
  return AssemblyStructure(records, index).Check();
}

std::string AssemblyContainsItself(const std::vector<std::string>& cycle) {
  std::string problem = "the assembly \"" + cycle.front() + "\" contains itself";
  if (cycle.size() == 1) return problem;
  // At most six names are listed; a cycle of A and B gives "the assembly \"A\" contains itself (A
  // > B > A)", and a longer one adds "... > " before closing on the first.
  constexpr std::size_t kShown = 6;
  problem += " (";
  for (std::size_t i = 0; i < cycle.size() && i < kShown; ++i) problem += cycle[i] + " > ";
  if (cycle.size() > kShown) problem += "... > ";
  return problem + cycle.front() + ")";
}

std::string AssemblyTooDeep(const std::string& top, std::size_t depth) {
  // The limit stated is the same kAssemblyDepthLimit that Check compares the depth against.
  return "the assembly \"" + top + "\" nests its components " + std::to_string(depth) +
         " levels deep; the CAD session takes " + std::to_string(kAssemblyDepthLimit) + " levels at most";
}

}  // namespace sim
