/*
 * Builds the static table of host settings from small makers for flags, ranges, text and full
 * 32-bit integers. Each entry gives the allowed values and a one-line meaning. FindSettingRule
 * looks up an entry by name, and AllowedValues puts its values into words. The MixedBodyChoice
 * meaning includes a listing of all sixteen choices, which KeptKinds builds from BodyKindMask.
 */
#include "tools/session/SettingRules.h"

#include <cstdint>
#include <limits>

#include "transfer/BodyKindMask.h"

namespace session {
namespace {

// A flag is an integer setting that takes only 0 or 1.
SettingRule Flag(std::string name, std::string meaning) { return {std::move(name), false, 0, 1, std::move(meaning)}; }
SettingRule Range(std::string name, int low, int high, std::string meaning) {
  return {std::move(name), false, low, high, std::move(meaning)};
}
// For text settings, low and high are set to 0 and are not used as bounds.
SettingRule Text(std::string name, std::string meaning) { return {std::move(name), true, 0, 0, std::move(meaning)}; }
// Every value the host's 32-bit setting carries.
SettingRule AnyInteger(std::string name, std::string meaning) {
  return Range(std::move(name), std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
               std::move(meaning));
}

// The kinds of body a choice keeps, as the module reads the choice:
// "solid", "solid+sheet", ...; "none" for none.
std::string KeptKinds(int choice) {
  struct Kind {
    int bit;
    const char* name;
  };
  // The module knows a fourth kind, which no part holds here.
  constexpr Kind kKinds[] = {
      {kSolidBodyKind, "solid"}, {kSheetBodyKind, "sheet"}, {kLineBodyKind, "curve"}, {1, "other"}};
  // Each kind whose bit is set in the choice's mask is named, in table order and joined by "+".
  std::string kept;
  for (const Kind& kind : kKinds)
    if (BodyKindMask(choice) & kind.bit) kept.append(kept.empty() ? "" : "+").append(kind.name);
  return kept.empty() ? "none" : kept;
}

}  // namespace

std::string MixedBodyChoices() {
  std::string choices;
  // Lists all sixteen choices, from 0 to 15.
  for (int choice = 0; choice <= 15; ++choice) {
    // A line for the choices of one kind (and none), then one per four.
    if (choice > 0) choices += choice % 4 == 1 && choice > 1 ? ",\n" : ", ";
    choices += std::to_string(choice) + " " + KeptKinds(choice);
  }
  return choices;
}

const std::vector<SettingRule>& SettingRules() {
  // The table is built once, on the first call, and lives to the end of the program, so the
  // pointers that FindSettingRule returns stay valid.
  static const std::vector<SettingRule> rules = {
      Flag("TransferSolidBodies", "send solids as solid bodies"),
      Flag("TransferSurfaceBodies", "send quilts as sheet bodies"),
      Flag("TransferLineBodies", "send datum curves as curve bodies"),
      AnyInteger("ReservedFlagA", "read and not used"),
      Range("ParameterLevel", 0, 2, "0 no parameters, 1 the model's own, 2 also the features'"),
      Text("ParameterKeys", "names of the parameters and dimensions to send, \";\"-separated"),
      Flag("ItemNameSelections", "item names become named selections"),
      Text("ItemNameKeys", "item names to use, \";\"-separated"),
      Flag("LayerSelections", "layers become named selections"),
      Text("LayerKeys", "layer names to use, \";\"-separated"),
      Range("SplineFaceKind", 0, 2, "2 sends B-spline faces as kind 1025 instead of 1024"),
      Flag("TransferMaterials", "send materials"),
      Flag("SmartUpdate", "keep part records so that a refresh reuses unchanged parts"),
      Flag("TransferParameters", "add the parameters and dimensions to the host"),
      Flag("Analysis2D", "send only what lies in the plane z = 0"),
      Range("MixedBodyChoice", 0, 15,
            "the kinds of body kept from a part that holds bodies of several kinds\n"
            "(no part here holds one of the kind \"other\"):\n" +
                MixedBodyChoices()),
      Flag("TransferCoordinateSystems", "send coordinate systems"),
      Flag("TransferWorkPoints", "send datum points as work points"),
      AnyInteger("ReservedFlagB", "read and not used"),
      Flag("ShareInstanceGeometry", "further instances of a part share its geometry"),
      AnyInteger("ReservedFlagC", "read and not used"),
      Flag("SplitDisjointBodies", "one body per disjoint solid"),
      Range("GeometryMode", 0, 3, "0 B-rep, 1 facets per surface, 2 facets of the part, 3 no geometry"),
      Flag("EvaluatorTessellation", "evaluators answer facet requests"),
      Text("CoordinateSystemKeys", "names of the coordinate systems to send, \";\"-separated"),
  };
  return rules;
}

const SettingRule* FindSettingRule(const std::string& name) {
  // A linear search that returns the first rule with that name, or nullptr for an unknown one.
  for (const SettingRule& rule : SettingRules())
    if (rule.name == name) return &rule;
  return nullptr;
}

std::string AllowedValues(const SettingRule& rule) {
  if (rule.text) return "any UTF-8 text";
  // The range is widened to 64 bits so that high minus low cannot overflow for AnyInteger. Ranges
  // of more than four values are written as "low to high", for example "0 to 15"; GeometryMode,
  // with a difference of 3, is still listed value by value.
  if (std::int64_t{rule.high} - rule.low > 3) return std::to_string(rule.low) + " to " + std::to_string(rule.high);
  std::string words;
  for (int value = rule.low; value <= rule.high; ++value) {
    // Joins the values so that the last one follows "or": for 0 to 3 this gives "0, 1, 2 or 3".
    if (value > rule.low) words += value == rule.high ? " or " : ", ";
    words += std::to_string(value);
  }
  return words;
}

}  // namespace session
