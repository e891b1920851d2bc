// The process-wide map from a sub-assembly's model name (exact) to the first
// container host part made for a sub-assembly of that model. It is filled
// only when parameters are not transferred, and emptied at the end of such a
// transfer and when the application ends; it holds a reference on each part.
#pragma once

#include <map>
#include <string>

#include "host/HostAssemblyPart.h"
#include "platform/ComPtr.h"

using SubassemblyPartMap = std::map<std::u16string, ComPtr<HostAssemblyPart>>;

SubassemblyPartMap& SubassemblyParts();
