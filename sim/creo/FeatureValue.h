// A value a geometry step reads when it runs: a literal, or the current
// value of a dimension or parameter named by the feature that owns the step,
// so that a regeneration with new values builds new geometry.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace sim {

// Resolves a dimension symbol or parameter name to its current value; the
// session answers NaN for a name it doesn't know.
using GeomValueLookup = std::function<double(std::string_view name)>;

class FeatureValue {
 public:
  FeatureValue() = default;
  FeatureValue(double literal) : literal_(literal) {}  // NOLINT: a number reads as itself
  FeatureValue(int literal) : literal_(literal) {}     // NOLINT
  FeatureValue(const char* name) : name_(name) {}      // NOLINT: a name reads the session's value
  FeatureValue(std::string name) : name_(std::move(name)) {}  // NOLINT

  // The value now; throws GeomError for an unknown name.
  double Resolve(const GeomValueLookup& lookup) const;
  const std::string& Name() const { return name_; }

 private:
  double literal_ = 0;
  std::string name_;
};

// A point or direction whose coordinates are step values.
struct FeaturePoint {
  FeatureValue x{};
  FeatureValue y{};
  FeatureValue z{};
};

}  // namespace sim
