// Windows-shaped paths inside the module, POSIX paths on the disk. A drive
// path "X:\a\b" maps to <drive root>/X/a/b; a rooted path "\a\b" maps to /a/b;
// "\" becomes "/". The drive root is set by tests (their temporary folder),
// else taken from QX_DRIVE_ROOT, else a per-user folder under the system's
// temporary folder.
#pragma once

#include <string>
#include <string_view>

namespace platform {

void SetDriveRoot(const std::string& posixFolder);
std::string DriveRoot();

// The POSIX path of a Windows-shaped path (UTF-16 or UTF-8).
std::string ToPosixPath(std::u16string_view windowsPath);
std::string ToPosixPath(std::string_view windowsPath);
// The Windows shape of a POSIX path: under the drive root "X:\...", else "\...".
std::u16string ToWindowsPath(std::string_view posixPath);

// A path the system would take as absolute: "X:\..." (drive and backslash),
// "\\server\..." or "\..." rooted, or a POSIX "/...".
bool IsAbsoluteWindowsPath(std::u16string_view path);

}  // namespace platform
