// The host's reading of faceted faces: such a face carries its geometry only
// in its evaluator, so on saving, the host asks each one for its facets and
// keeps them with the entity (EntityRecord::facets).
#pragma once

#include "host/IABrEvaluator.h"
#include "sim/host/Recording.h"

namespace simhost {

// Entity kind of a face carried by facets.
inline constexpr int kFacetedFaceKind = 12800;

// What the evaluator answers to the facet request, with the host's arrays
// freed again.
FacetsRecord ReadFacets(IABrEvaluator& evaluator);

// Reads the facets of every faceted face that came with an evaluator, and
// when the host probes its evaluators (Recording::probeOnSave) those of
// every other face too.
void ReadFacetedFaces(Recording& recording);

}  // namespace simhost
