// The entities of a read STEP model whose data OpenCASCADE's transfer of
// the file's shapes uses (internal to sim/step). From the roots the reader
// transfers (the products, or the file's shapes where it has none): each
// product's shape definitions and the components it places (their usages,
// the relationships and transformations that place them), the
// representations these give and those related to them, the units and
// uncertainty of their contexts, and the items of a representation that
// the transfer makes something of: a solid, a shell, a set of curves, a
// face, a mapped item with its map, and an axis placement (a coordinate
// system); below such an item, every entity it refers to.
//
// What the transfer makes nothing of is not reached: an item among a
// representation's items that is no shape (a text, an annotation, a point
// on its own), a product's name and version, the contexts of products and
// their frames of reference, and what only refers to shapes (a style, a
// layer). Linear in the model's entities and references.
#pragma once

#include <vector>

class STEPControl_Reader;

namespace simstep {

// One flag per entity number of the reader's model (index 0 unused).
std::vector<bool> EntitiesTheTransferUses(STEPControl_Reader& reader);

}  // namespace simstep
