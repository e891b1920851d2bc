// Files told apart by what they are, never by how their paths are spelled.
#pragma once

#include <sys/stat.h>

namespace simhost {

// Whether both name one file: the same device and inode.
inline bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace simhost
