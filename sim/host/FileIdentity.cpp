/*
 * Compares two paths by the device and inode that stat reports; a path stat can't read makes the
 * answer false.
 */
#include "sim/host/FileIdentity.h"

#include <sys/stat.h>

namespace simhost {

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

}  // namespace simhost
