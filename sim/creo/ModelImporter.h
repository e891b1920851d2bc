// Opens a STEP file as models of the session: each product a part or an
// assembly named after it, the file's length unit the models' unit system,
// its layers and materials theirs.
#pragma once

#include <string_view>

#include "sim/creo/Model.h"

namespace sim {

// The model the file is (its top product); products already in session by
// name and type are taken as they are. Throws GeomError when the file can't
// be read.
Model& ImportStepFile(std::u16string_view path);

}  // namespace sim
