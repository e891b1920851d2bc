// Opens a STEP file as models of the session: each product a part or an
// assembly named after it (a legal model name, free in the session: a
// product without a name is named after the file), the file's length unit
// the models' unit system, its layers, materials and coordinate systems
// theirs.
#pragma once

#include <string_view>

#include "sim/creo/Model.h"

namespace sim {

// The model the file is (its top product). Throws StepReadError when the
// file can't be read.
Model& ImportStepFile(std::u16string_view path);

}  // namespace sim
