// Removes the session's install folder also when the run is stopped by
// SIGINT or SIGTERM: the handler deletes the files and folders listed when
// the install was made (with calls that are safe in a signal handler), then
// ends the process by the same signal.
#pragma once

#include <filesystem>
#include <vector>

namespace session {

class InstallCleanup {
 public:
  // paths: every file and folder of the install, each folder after what it
  // holds. While this lives, the two signals remove them first.
  explicit InstallCleanup(const std::vector<std::filesystem::path>& paths);
  ~InstallCleanup();
  InstallCleanup(const InstallCleanup&) = delete;
  InstallCleanup& operator=(const InstallCleanup&) = delete;
};

}  // namespace session
