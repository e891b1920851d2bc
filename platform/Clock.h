// Time for intervals: a monotonic millisecond clock and Sleep. Tests may put
// in a manual clock, which Sleep then advances instead of waiting.
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"

ULONGLONG GetTickCount64();
void Sleep(DWORD milliseconds);

namespace platform {

// Milliseconds of the monotonic clock (the interval clock of the module).
std::uint64_t ClockMilliseconds();

// A manual clock starting at `start`, until UseRealClock.
void UseManualClock(std::uint64_t start = 0);
void AdvanceClock(std::uint64_t milliseconds);
void UseRealClock();
// Total milliseconds slept through Sleep (also under the manual clock).
std::uint64_t SleptMilliseconds();

}  // namespace platform
