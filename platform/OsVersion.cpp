/*
 * Reports a Windows version from three atomic numbers that SetOsVersion replaces, so tests can
 * change what GetVersionExW returns.
 */
#include "platform/OsVersion.h"

#include <atomic>

namespace {
std::atomic<DWORD> major{6}, minor{1}, build{7601};
}

BOOL GetVersionExW(OSVERSIONINFOW* info) {
  if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW)) return FALSE;
  info->dwMajorVersion = major;
  info->dwMinorVersion = minor;
  info->dwBuildNumber = build;
  info->dwPlatformId = 2;  // the NT family
  // The service-pack string is always returned empty.
  info->szCSDVersion[0] = 0;
  return TRUE;
}

namespace platform {
void SetOsVersion(DWORD maj, DWORD min, DWORD b) {
  major = maj;
  minor = min;
  build = b;
}
}  // namespace platform
