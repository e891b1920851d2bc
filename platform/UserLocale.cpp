/*
 * Holds the process-wide locale name under a mutex and hands out copies; the version, read without
 * the lock, starts at 1 and rises on every set, even when the same name is set again.
 */
#include "platform/UserLocale.h"

#include <atomic>
#include <mutex>

namespace {
std::mutex mutex;
std::string locale = "en_US";
std::atomic<std::uint64_t> version{1};
}  // namespace

namespace platform {

void SetUserLocale(const std::string& icuLocaleName) {
  std::lock_guard lock(mutex);
  locale = icuLocaleName;
  ++version;
}

std::string UserLocale() {
  std::lock_guard lock(mutex);
  return locale;
}

std::uint64_t UserLocaleVersion() { return version.load(); }

}  // namespace platform
