/*
 * Switches the interval clock between the steady clock and a manual counter that tests move with
 * AdvanceClock or Sleep; Sleep always adds to a running total and waits for real only under the
 * real clock.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {
std::atomic<bool> manual{false};
std::atomic<std::uint64_t> manualNow{0};
std::atomic<std::uint64_t> slept{0};
}  // namespace

namespace platform {

std::uint64_t ClockMilliseconds() {
  if (manual) return manualNow;
  using namespace std::chrono;
  return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void UseManualClock(std::uint64_t start) {
  // The start is set before the flag, so a reader that sees the manual clock also sees its start.
  manualNow = start;
  manual = true;
}
void AdvanceClock(std::uint64_t milliseconds) { manualNow += milliseconds; }
void UseRealClock() { manual = false; }
std::uint64_t SleptMilliseconds() { return slept; }

}  // namespace platform

ULONGLONG GetTickCount64() { return platform::ClockMilliseconds(); }

void Sleep(DWORD milliseconds) {
  slept += milliseconds;
  if (manual) {
    manualNow += milliseconds;
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
