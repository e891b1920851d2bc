/*
 * Builds typed parameter values, and keeps an owner's parameters in a vector in creation order. A
 * hash map from each name's NameKey to its index lets Find cost one look-up. Add and Remove keep
 * the map and the vector in step.
 */
#include "sim/creo/Parameter.h"

#include <algorithm>
#include <cmath>

#include "sim/creo/Text.h"

namespace sim {

ProParamvalue ParamValue::Double(double value) {
  ProParamvalue v;
  v.type = PRO_PARAM_DOUBLE;
  v.doubleValue = value;
  return v;
}

ProParamvalue ParamValue::Integer(int value) {
  ProParamvalue v;
  v.type = PRO_PARAM_INTEGER;
  v.intValue = value;
  return v;
}

ProParamvalue ParamValue::Boolean(bool value) {
  ProParamvalue v;
  v.type = PRO_PARAM_BOOLEAN;
  v.boolValue = value;
  return v;
}

// The whole value is cleared first, so no field of an earlier value survives. The type is set even
// when CopyName fails and false is returned.
bool ParamValue::String(std::u16string_view text, ProParamvalue& value) {
  value = ProParamvalue{};
  value.type = PRO_PARAM_STRING;
  return CopyName(value.stringValue, text);
}

Parameter* ParameterList::Find(std::u16string_view name) {
  const auto it = places_.find(NameKey(name));
  return it == places_.end() ? nullptr : &items_[it->second];
}

const Parameter* ParameterList::Find(std::u16string_view name) const {
  // The const overload reuses the non-const one. Casting away const only serves the look-up, which
  // writes nothing.
  return const_cast<ParameterList*>(this)->Find(name);
}

Parameter* ParameterList::Add(std::u16string_view name, const ProParamvalue& value) {
  // Empty names, names of PRO_NAME_SIZE characters or more, and names that already exist under
  // NameKey matching are all refused.
  if (name.empty() || name.size() >= static_cast<std::size_t>(PRO_NAME_SIZE) || Find(name)) return nullptr;
  // The CAD program holds no number that is not finite.
  if (value.type == PRO_PARAM_DOUBLE && !std::isfinite(value.doubleValue)) return nullptr;
  places_.emplace(NameKey(name), items_.size());
  items_.push_back(Parameter{std::u16string(name), value});
  // The pointer points into items_, so a later Add or Remove may move or invalidate it.
  return &items_.back();
}

bool ParameterList::Remove(std::u16string_view name) {
  const auto it = places_.find(NameKey(name));
  if (it == places_.end()) return false;
  const std::size_t place = it->second;
  places_.erase(it);
  // Example: removing place 1 from A, B, C leaves C at place 2 in the map until the loop below
  // renumbers it to 1.
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(place));
  // The parameters after it move up one place.
  for (auto& [key, later] : places_)
    if (later > place) --later;
  return true;
}

}  // namespace sim
