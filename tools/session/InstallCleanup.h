// Removes the session's install folder also when the run is stopped by
// SIGINT or SIGTERM: the handler deletes the files and folders listed when
// the install was made (with calls that are safe in a signal handler), then
// ends the process by the same signal.
#pragma once

#include <signal.h>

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

// Holds SIGINT and SIGTERM back while it lives (a stop then arrives when it
// ends): the install is made and its cleanup set up in between.
class HeldStopSignals {
 public:
  HeldStopSignals();
  ~HeldStopSignals();
  HeldStopSignals(const HeldStopSignals&) = delete;
  HeldStopSignals& operator=(const HeldStopSignals&) = delete;

 private:
  sigset_t previous_{};
};

}  // namespace session
