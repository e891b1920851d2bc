// One surface's facets computed by the TOOLKIT with its default settings, as
// the face check and the evaluator both read them: the same surface gives
// the same vertex indices every time.
#pragma once

#include "creo/Handles.h"
#include "transfer/TessMesh.h"

enum class SurfaceTessellation {
  kRead,
  // The surface could not be tessellated (the TOOLKIT refused it).
  kNotTessellated,
  // The settings or the facets' arrays could not be had.
  kFailed,
};

// Fills mesh with the surface's facets; every TOOLKIT array and the settings
// are freed on every path.
SurfaceTessellation ReadSurfaceTessellation(ProSurface surface, TessMesh& mesh);
