// The operating-system version the module sees; tests set it.
#pragma once

#include "platform/WinTypes.h"

struct OSVERSIONINFOW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
};

// FALSE when dwOSVersionInfoSize is not the record's size.
BOOL GetVersionExW(OSVERSIONINFOW* info);

namespace platform {

// 6.1 (build 7601) unless set.
void SetOsVersion(DWORD major, DWORD minor, DWORD build = 0);

}  // namespace platform
