// Selections, the selection buffer and surface collections.
#pragma once

#include "creo/Assemblies.h"
#include "creo/Handles.h"

struct ProSelectionObject;
using ProSelection = ProSelectionObject*;
struct ProCollectionObject;
using ProCollection = ProCollectionObject*;
struct ProSrfcollinstrObject;
using ProSrfcollinstr = ProSrfcollinstrObject*;

// Collection types.
constexpr int PRO_COLLECTION_CURVES = 1;
constexpr int PRO_COLLECTION_SURFACES = 2;
constexpr int PRO_COLLECTION_SURFACES_ADVANCED = 3;

// A selection of an item, through a component path or none; freed with
// ProSelectionFree.
ProError ProSelectionAlloc(const ProAsmcomppath* path, const ProModelitem* item, ProSelection* selection);
ProError ProSelectionFree(ProSelection* selection);
// Fails for a selection that holds a collection instead of an item.
ProError ProSelectionModelitemGet(ProSelection selection, ProModelitem* item);
// Fails for a selection made without a component path.
ProError ProSelectionAsmcomppathGet(ProSelection selection, ProAsmcomppath* path);
// Fails for a selection that holds an item instead of a collection.
ProError ProSelectionCollectionGet(ProSelection selection, ProCollection* collection);
ProError ProSelectionDisplay(ProSelection selection);
ProError ProSelectionUnhighlight(ProSelection selection);

// The selection buffer of the CAD program: an array freed with ProArrayFree
// (the selections stay the buffer's).
ProError ProSelbufferSelectionsGet(ProSelection** selections);
ProError ProSelbufferClear();
// Frees an array of selections and the selections in it.
ProError ProSelectionarrayFree(ProSelection* selections);

// Surface collections.
ProError ProCollectionTypeGet(ProCollection collection, int* type);
// The instructions that define the collection: an array freed with
// ProSrfcollinstrArrayFree.
ProError ProSrfcollectionInstructionsGet(ProCollection collection, ProSrfcollinstr** instructions);
ProError ProSrfcollinstrArrayFree(ProSrfcollinstr* instructions);
// The surfaces of the collection as selections: an array freed with
// ProSelectionarrayFree.
ProError ProSrfcollectionRegenerate(ProCollection collection, ProSelection** selections, int* count);
