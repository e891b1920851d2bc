#include "FolderWatch.h"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

FolderWatch::FolderWatch(const std::filesystem::path& folder, unsigned events)
    : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  EXPECT_GE(fd_.Get(), 0);
  EXPECT_GE(::inotify_add_watch(fd_.Get(), folder.c_str(), events), 0) << folder;
}

std::string FolderWatch::WaitFor(const std::string& prefix, pid_t run, int nth) {
  // Readable once the run has ended; it stays to be waited for. (The C
  // library's pidfd_open lacks C linkage in its header here.)
  const simcommon::Descriptor ended(static_cast<int>(::syscall(SYS_pidfd_open, run, 0)));
  if (ended.Get() < 0) {
    ADD_FAILURE() << "the run " << run << " can't be watched: " << std::strerror(errno);
    return {};
  }
  std::string name;
  alignas(inotify_event) char buffer[8192];
  for (bool gone = false; !gone && name.empty();) {
    pollfd ready[2] = {{fd_.Get(), POLLIN, 0}, {ended.Get(), POLLIN, 0}};
    if (::poll(ready, 2, -1) < 0 && errno != EINTR) break;
    // What the run made came before its end: the events read after the end
    // was seen are all there will be.
    gone = ready[1].revents != 0;
    ssize_t length = 0;
    while (name.empty() && (length = ::read(fd_.Get(), buffer, sizeof buffer)) > 0) {
      for (ssize_t at = 0; at < length && name.empty();) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        const std::string named = event->len > 0 ? event->name : "";
        if (named.starts_with(prefix) && --nth == 0) name = named;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }
  return name;
}
