// Writes a whole file so that it is either replaced completely or left as it
// was: the bytes go to a new file beside it, which is renamed into place
// only when every byte is written. A write that fails (the disk full, a file
// size limit) leaves no partial file behind.
#pragma once

#include <string>
#include <string_view>

namespace simhost {

// false when the file could not be written; errno tells why.
bool ReplaceFile(const std::string& path, std::string_view bytes);

}  // namespace simhost
