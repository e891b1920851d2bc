// A storage holding named streams, as the host hands its init and input
// storages to the module.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/ComPtr.h"
#include "platform/Storage.h"

namespace simhost {

using NamedStream = std::pair<std::u16string, std::vector<std::uint8_t>>;

// A new in-memory storage with one stream per entry (names must differ).
HRESULT MakeHostStorage(const std::vector<NamedStream>& streams, IStorage** storage);
ComPtr<IStorage> MakeHostStorage(const std::vector<NamedStream>& streams);

}  // namespace simhost
