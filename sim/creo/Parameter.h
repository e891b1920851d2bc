// Parameters of a model or a feature: a name, a typed value, and whether a
// relation or a function drives it or the user locked it.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "creo/Parameters.h"

namespace sim {

// A parameter value as the builders write it.
struct ParamValue {
  static ProParamvalue Double(double value);
  static ProParamvalue Integer(int value);
  static ProParamvalue Boolean(bool value);
  // False when the text does not fit a ProLine.
  static bool String(std::u16string_view text, ProParamvalue& value);
};

struct Parameter {
  std::u16string name;
  ProParamvalue value;
  int driver = PRO_PARAM_DRIVER_NONE;
  bool locked = false;
};

// The parameters of one owner, in creation order; names compare ignoring
// the case of A to Z, as the CAD program's do. A look-up by name costs the
// same however many parameters the owner holds.
class ParameterList {
 public:
  Parameter* Find(std::u16string_view name);
  const Parameter* Find(std::u16string_view name) const;
  // Null when the name exists or does not fit a ProName, or the value is a
  // number that is not finite.
  Parameter* Add(std::u16string_view name, const ProParamvalue& value);
  bool Remove(std::u16string_view name);
  const std::vector<Parameter>& Items() const { return items_; }

 private:
  std::vector<Parameter> items_;
  // NameKey of each name -> its place in items_.
  std::unordered_map<std::u16string, std::size_t> places_;
};

}  // namespace sim
