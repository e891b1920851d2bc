/*
 * Reads a step value: a value with no name gives its literal, and a named one asks the lookup.
 */
#include "sim/creo/FeatureValue.h"

#include <cmath>

#include "sim/creo/GeomError.h"

namespace sim {

double FeatureValue::Resolve(const GeomValueLookup& lookup) const {
  if (name_.empty()) return literal_;
  // A missing lookup answers NaN just like an unknown name, so both cases throw.
  const double value = lookup ? lookup(name_) : NAN;
  if (std::isnan(value)) throw GeomError("no value named " + name_);
  return value;
}

}  // namespace sim
