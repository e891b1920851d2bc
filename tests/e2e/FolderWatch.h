// The names a folder's events concern (made, renamed into it, removed), as
// they come: how a test learns where a run of the session tool stands
// without timing it.
#pragma once

#include <sys/inotify.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "sim/common/Descriptor.h"

class FolderWatch {
 public:
  // events: inotify's mask of the events watched.
  explicit FolderWatch(const std::filesystem::path& folder, unsigned events = IN_CREATE | IN_MOVED_TO);

  // The name of the nth event from now on whose name begins with prefix;
  // empty when none came within the time.
  std::string WaitFor(const std::string& prefix, int nth = 1, std::chrono::seconds time = std::chrono::seconds(30));

 private:
  simcommon::Descriptor fd_;
};
