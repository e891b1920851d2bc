// A dimension of a feature: the value a geometry step reads by its symbol.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace sim {

// Resolves a dimension symbol or model parameter name (UTF-8) to its value;
// NaN for a name the model does not know.
using ValueLookup = std::function<double(std::string_view name)>;

struct Dimension {
  int id = 0;
  int featureId = 0;
  std::u16string symbol;
  double value = 0;
  int type = 0;
  double upperTolerance = 0;
  double lowerTolerance = 0;
  bool reference = false;
  // A relation drives the value: regeneration sets it from the relation.
  std::function<double(const ValueLookup&)> relation;

  bool RelationDriven() const { return static_cast<bool>(relation); }
};

}  // namespace sim
