#include "platform/UserLocale.h"

#include <mutex>

namespace {
std::mutex mutex;
std::string locale = "en_US";
}  // namespace

namespace platform {

void SetUserLocale(const std::string& icuLocaleName) {
  std::lock_guard lock(mutex);
  locale = icuLocaleName;
}

std::string UserLocale() {
  std::lock_guard lock(mutex);
  return locale;
}

}  // namespace platform
