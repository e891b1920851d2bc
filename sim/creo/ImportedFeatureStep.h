// The geometry step of a feature that a STEP file's read gave: what its
// shape adds to the part (a solid's material, a quilt, a curve), or the
// coordinate system it places.
#pragma once

#include "sim/creo/GeomBuild.h"

namespace simstep {
struct StepFeature;
}

namespace sim {

GeomStep ImportedFeatureStep(const simstep::StepFeature& feature);

}  // namespace sim
