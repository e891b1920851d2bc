/*
 * Reads one string value of a registry key, opened and closed around the read.
 */
#include "plugin/IntegrationRegistry.h"

#include <vector>

#include "platform/Registry.h"

std::optional<std::u16string> ReadRegistryString(std::u16string_view keyPath, std::u16string_view valueName,
                                                 unsigned maxBytes) {
  const std::u16string path(keyPath);
  const std::u16string name(valueName);
  HKEY key = nullptr;
  if (OrvRegOpenKeyW(nullptr, path.c_str(), &key) != ERROR_SUCCESS) return std::nullopt;
  // One character more than maxBytes holds, zero-filled, so a value that fills every byte is still
  // terminated: 520 bytes give 261 characters.
  std::vector<WCHAR> buffer(maxBytes / sizeof(WCHAR) + 1, u'\0');
  DWORD size = maxBytes;
  const LONG status = OrvRegGetStringValueW(key, name.c_str(), buffer.data(), &size);
  OrvRegCloseKey(key);
  if (status != ERROR_SUCCESS) return std::nullopt;
  return std::u16string(buffer.data());
}
