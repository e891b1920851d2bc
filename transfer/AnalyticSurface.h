// The surface types whose faces have analytic records (plane, cylinder,
// cone, torus and sphere); every other surface goes as NURBS.
#pragma once

#include "creo/Surfaces.h"

inline bool IsAnalyticSurface(int type) {
  return type == PRO_SRF_PLANE || type == PRO_SRF_CYLINDER || type == PRO_SRF_CONE || type == PRO_SRF_TORUS;
}
