// How fine the part's facets are in the facet geometry modes: chord height
// (model units) and angle control, per mode.
#pragma once

namespace facet_quality {

// Geometry mode 1: one faceted face per surface.
constexpr double kSurfaceChordHeight = 5.0;
constexpr double kSurfaceAngleControl = 0.65;
// Geometry mode 2: the whole part as one faceted face.
constexpr double kPartChordHeight = 2.0;
constexpr double kPartAngleControl = 0.55;

}  // namespace facet_quality
