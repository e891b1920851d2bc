// What the passes of an assembly walk hand each component visit: the host
// part that receives the components of the level being visited, the host
// model, the transfer context, the plug-in object, the input storage (none
// on a first transfer) and an entry text of the record's own (empty when it
// is made). A descent into a sub-assembly makes a new record from the first
// five fields with its own empty entry text.
#pragma once

#include <string>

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
};
