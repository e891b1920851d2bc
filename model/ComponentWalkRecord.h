// What the passes of an assembly walk hand each component visit: the host
// part that receives the components of the level being visited, the host
// model, the transfer context, the plug-in object, the input storage (none
// on a first transfer) and an entry text of the record's own (empty when it
// is made). A descent into a sub-assembly makes a new record from the first
// five fields with its own empty entry text.
//
// The record also carries where the level lies in the tree: the component
// ids from the root down to the assembly whose features are visited (none at
// the root), and the id of the component being handled there. Intersection
// paths of a sub-assembly's cuts are made absolute from them.
#pragma once

#include <string>
#include <vector>

#include "creo/Toolkit.h"
#include "host/HostAssemblyPart.h"
#include "host/HostModel.h"
#include "platform/ComPtr.h"
#include "platform/Storage.h"

class CQXPlugInObject;
class PartDataCollector;

struct ComponentWalkRecord {
  ComPtr<HostAssemblyPart> hostPart;
  ComPtr<HostModel> hostModel;
  PartDataCollector* collector = nullptr;
  CQXPlugInObject* plugIn = nullptr;
  ComPtr<IStorage> storage;
  std::u16string entry;
  std::vector<int> levelPath;
  int componentId = 0;

  // The path of the component being handled: the level's path and its id.
  std::vector<int> ComponentPath() const {
    std::vector<int> path = levelPath;
    path.push_back(componentId);
    return path;
  }
  // Whether the components of the sub-assembly being handled can be
  // reached: a path holds 25 ids at the most, so no assembly has any deeper.
  bool CanDescend() const { return levelPath.size() + 2 <= static_cast<std::size_t>(PRO_MAX_ASSEMBLY_LEVEL); }
  // The record for the components of the sub-assembly being handled, which
  // land in the given host part.
  ComponentWalkRecord Below(HostAssemblyPart* part) const {
    ComponentWalkRecord below{part, hostModel, collector, plugIn, storage, {}, ComponentPath(), 0};
    return below;
  }
};
