// Files told apart by what they are, never by how their paths are spelled.
#pragma once

#include <string>

namespace simhost {

// Whether both paths name one existing file: the same device and inode,
// links followed. False when either does not exist.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace simhost
