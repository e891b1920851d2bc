/*
 * Gives the local wall-clock time as a SYSTEMTIME. Once OverrideLocalTime has fixed a value, that
 * value is returned as stored until nullopt clears it. The override is read and written under one
 * mutex, and the clock path runs outside that lock.
 */
#include "platform/LocalTime.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace {
std::mutex mutex;
std::optional<SYSTEMTIME> fixed;
}  // namespace

void GetLocalTime(SYSTEMTIME* time) {
  if (!time) return;
  {
    std::lock_guard lock(mutex);
    if (fixed) {
      *time = *fixed;
      return;
    }
  }
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  // localtime_r fills a local tm, so concurrent callers never share a result buffer.
  localtime_r(&t, &tm);
  // Only the millisecond field comes from the sub-second part; the modulo keeps it in the range 0
  // to 999.
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  *time = SYSTEMTIME{static_cast<WORD>(tm.tm_year + 1900), static_cast<WORD>(tm.tm_mon + 1),
                     static_cast<WORD>(tm.tm_wday),        static_cast<WORD>(tm.tm_mday),
                     static_cast<WORD>(tm.tm_hour),        static_cast<WORD>(tm.tm_min),
                     static_cast<WORD>(tm.tm_sec),         static_cast<WORD>(ms)};
}

namespace platform {
void OverrideLocalTime(std::optional<SYSTEMTIME> time) {
  std::lock_guard lock(mutex);
  fixed = time;
}
}  // namespace platform
