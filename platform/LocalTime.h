// The local date and time (the debug log's date line); tests may fix it.
#pragma once

#include <optional>

#include "platform/WinTypes.h"

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;  // 1 to 12
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};

void GetLocalTime(SYSTEMTIME* time);

namespace platform {

// Fixes the time GetLocalTime gives; nullopt gives the real time again.
void OverrideLocalTime(std::optional<SYSTEMTIME> time);

}  // namespace platform
