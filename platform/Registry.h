// The platform runtime's registry: an in-memory hive of keys with string
// values that tests and tools fill. Key paths are "\"-separated and compared
// without regard to case, as the system's registry does; no file is written.
#pragma once

#include <string_view>

#include "platform/WinTypes.h"

// The one root the platform runtime knows (root argument 0).
inline HKEY const HKEY_LOCAL_MACHINE = nullptr;

// Opens root\subKey (root 0 is the hive's root); ERROR_FILE_NOT_FOUND when the
// key does not exist.
LONG OrvRegOpenKeyW(HKEY root, LPCWSTR subKey, HKEY* key);
// Copies a string value with its terminator into buffer; *size is the buffer
// size in bytes on entry and the value's size in bytes (terminator included)
// on return. ERROR_MORE_DATA when the buffer is too small (nothing copied),
// ERROR_FILE_NOT_FOUND for a missing value; a null buffer only asks the size.
LONG OrvRegGetStringValueW(HKEY key, LPCWSTR valueName, LPWSTR buffer, DWORD* size);
LONG OrvRegCloseKey(HKEY key);

namespace platform {

class RegistryHive {
 public:
  // Creates the key and its parents as needed.
  static void SetString(std::u16string_view keyPath, std::u16string_view valueName, std::u16string_view value);
  static void CreateKey(std::u16string_view keyPath);
  static void DeleteValue(std::u16string_view keyPath, std::u16string_view valueName);
  // Removes the key with its values and sub-keys.
  static void DeleteKey(std::u16string_view keyPath);
  static void Clear();
  // Keys opened and not closed (a leak check).
  static std::size_t OpenKeyCount();
};

}  // namespace platform
