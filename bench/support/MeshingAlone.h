// OpenCASCADE's mesher alone on a part's shape, at the chord height and angle
// control the transfer meshes with in a facet geometry mode (1: per surface,
// 2: the whole part), faces side by side as the session meshes them: the
// floor of those modes.
#pragma once

#include <TopoDS_Shape.hxx>

namespace bench {

// Meshes the shape once and cleans the mesh away again; whether the mesher
// was done.
bool MeshAlone(const TopoDS_Shape& shape, int geometryMode);

}  // namespace bench
