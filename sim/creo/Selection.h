// What the selection handles point at: a selection holds an item (through a
// component path or none) or a surface collection; a collection lists the
// surfaces it regenerates to and the instructions that define it.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "creo/Selections.h"

struct ProSrfcollinstrObject {
  int index = 0;
};

struct ProCollectionObject {
  int type = PRO_COLLECTION_SURFACES;
  ProModelitem owner;  // the model that owns the surfaces (its model item)
  std::optional<ProAsmcomppath> path;
  std::vector<int> surfaceIds;
  std::vector<std::unique_ptr<ProSrfcollinstrObject>> instructions;
};

struct ProSelectionObject {
  std::optional<ProAsmcomppath> path;
  std::optional<ProModelitem> item;
  ProCollection collection = nullptr;
  bool highlighted = false;
  bool live = true;
};
