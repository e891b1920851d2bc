// A material of a part: its name and the properties it defines, each a value
// with the unit expression the CAD program gives it.
#pragma once

#include <map>
#include <string>

#include "creo/Parameters.h"

namespace sim {

struct MaterialProperty {
  double value = 0;
  std::u16string unit;  // empty: the property has no unit
  // The parameter value type the property is given in: a double, an integer
  // (the value truncated) or a text (the value written out).
  int type = PRO_PARAM_DOUBLE;
};

struct Material {
  int id = 0;
  std::u16string name;
  std::map<int, MaterialProperty> properties;  // by property code

  // A steel in the mm-N-s system with every property the module reads.
  static Material Steel();
  // The mass density, 0 when the material does not define it.
  double Density() const;
};

}  // namespace sim
