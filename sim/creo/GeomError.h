// The failure of a geometry step: the feature it belongs to fails to
// regenerate (bad values, a cut that misses, a fillet that can't be made).
#pragma once

#include <stdexcept>
#include <string>

namespace sim {

class GeomError : public std::runtime_error {
 public:
  explicit GeomError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace sim
