// The file operations the module needs, on Windows-shaped paths.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/WinTypes.h"

constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

// INVALID_FILE_ATTRIBUTES when the path does not exist.
DWORD GetFileAttributesW(LPCWSTR path);
// The temporary folder with a trailing "\": TMP, else TEMP, else the system's.
// Returns the length without terminator, or the size needed when it does not fit.
DWORD GetTempPathW(DWORD size, LPWSTR buffer);

namespace platform {

bool FileExists(std::u16string_view path);
bool IsDirectory(std::u16string_view path);

// Opens a file for appending, creating it with owner-only rights. Refuses
// (null) a path whose last component is a symbolic link and anything that is
// not a regular file, so a planted link or pipe cannot redirect the writes.
// The caller closes the stream with fclose.
std::FILE* OpenForAppend(std::u16string_view path);

// The whole content of a file as bytes (narrow text); nullopt when it cannot be read.
std::optional<std::string> ReadTextFile(std::u16string_view path);

}  // namespace platform
