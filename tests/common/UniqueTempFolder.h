// A new, empty folder under the system's temporary folder, with a name that
// no other process can have chosen: the tests of several builds and
// checkouts run side by side on one machine.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

inline std::filesystem::path MakeUniqueTempFolder(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder for " + prefix);
  return pattern;
}
