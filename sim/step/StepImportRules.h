// What the CAD session that imports a STEP file asks of the read: rules of
// the session, not of the file, given by the caller.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace simstep {

struct StepImportRules {
  // Levels of components below the top assembly that a component path of
  // the session holds: a file whose assemblies nest deeper is refused.
  std::size_t assemblyDepthLimit = 0;
  // The name the session gives the model of a product named `wanted`
  // (`fallback`, the file's name, where it has none): how the read's
  // warnings name a product's model.
  std::function<std::u16string(std::u16string_view wanted, std::u16string_view fallback)> modelName;
};

}  // namespace simstep
