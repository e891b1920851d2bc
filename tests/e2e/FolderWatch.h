// The names a folder's events concern (made, renamed into it, removed), as
// they come: how a test learns where a run of the session tool stands
// without timing it.
#pragma once

#include <sys/inotify.h>
#include <sys/types.h>

#include <filesystem>
#include <string>

#include "sim/common/Descriptor.h"

class FolderWatch {
 public:
  // events: inotify's mask of the events watched.
  explicit FolderWatch(const std::filesystem::path& folder, unsigned events = IN_CREATE | IN_MOVED_TO);

  // The name of the nth event from now on whose name begins with prefix,
  // once it came; empty when the run (a child of this process that is not
  // yet waited for) ended without it.
  std::string WaitFor(const std::string& prefix, pid_t run, int nth = 1);

 private:
  simcommon::Descriptor fd_;
};
