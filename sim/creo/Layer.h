// A layer of a model: a name, a display status and the items it holds.
#pragma once

#include <string>
#include <vector>

#include "creo/Layers.h"

namespace sim {

struct Layer {
  int id = 0;
  std::u16string name;
  int display = PRO_LAYER_DISPLAY_SHOWN;
  std::vector<ProLayerItem> items;
};

}  // namespace sim
