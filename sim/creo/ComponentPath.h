// Component paths resolved against the session: the models along a path and
// the component's placement in the root.
#pragma once

#include <optional>

#include "creo/Assemblies.h"
#include "sim/creo/Model.h"
#include "sim/creo/Placement.h"

namespace sim {

// The model at the end of the path, when every component along it is in
// session.
Model* ResolvePath(const ProAsmcomppath& path);
// The placement of the path's component in the root; none when the path does
// not resolve.
std::optional<Placement> PathPlacement(const ProAsmcomppath& path);

}  // namespace sim
