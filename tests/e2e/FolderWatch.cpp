#include "FolderWatch.h"

#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

FolderWatch::FolderWatch(const std::filesystem::path& folder, unsigned events)
    : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  EXPECT_GE(fd_.Get(), 0);
  EXPECT_GE(::inotify_add_watch(fd_.Get(), folder.c_str(), events), 0) << folder;
}

std::string FolderWatch::WaitFor(const std::string& prefix, int nth, std::chrono::seconds time) {
  const auto deadline = std::chrono::steady_clock::now() + time;
  alignas(inotify_event) char buffer[8192];
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd ready{fd_.Get(), POLLIN, 0};
    if (::poll(&ready, 1, 10) <= 0) continue;
    const ssize_t length = ::read(fd_.Get(), buffer, sizeof buffer);
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      const std::string name = event->len > 0 ? event->name : "";
      if (name.starts_with(prefix) && --nth == 0) return name;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return {};
}
