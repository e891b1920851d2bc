// What a read STEP document sends, as text that two reads can be compared
// by: its products and their components (placements included), and each
// part's geometry as the session builds it (faces, volume, area, where
// the faces point, curves and their ends, coordinate systems). Names,
// layers and materials are left out: a flaw that loses one of them must
// say so, but it leaves the geometry whole.
#pragma once

#include <memory>
#include <string>

#include "sim/creo/GeomModel.h"
#include "sim/step/StepDocument.h"

namespace sim {

std::string StepDocumentGeometry(const simstep::StepDocument& document);

// The geometry of a part, as the session builds it from its features.
std::unique_ptr<GeomModel> StepPartModel(const simstep::StepProduct& part);

}  // namespace sim
