// The entities of a read STEP model that OpenCASCADE's transfer follows
// (internal to sim/step): from the roots the reader transfers (the
// products, or the file's shapes where it has none), each product's shape
// definitions and components, the representations they use and those
// related to them, and every entity these refer to. A style, layer or
// annotation entity only refers to shapes, so the shapes do not reach it.
// Linear in the model's entities and references.
#pragma once

#include <vector>

class STEPControl_Reader;

namespace sim {

// One flag per entity number of the reader's model (index 0 unused).
std::vector<bool> EntitiesTheTransferFollows(STEPControl_Reader& reader);

}  // namespace sim
