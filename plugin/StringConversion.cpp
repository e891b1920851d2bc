/*
 * Converts text between the ANSI code page and UTF-16 in COM task memory: each direction first
 * asks the system for the needed size, then converts into a block of that size, and frees the
 * block if that second pass fails.
 */
#include "plugin/StringConversion.h"

#include "platform/TaskMemory.h"
#include "platform/TextConversion.h"

OLECHAR* NarrowToWide(const char* text) {
  if (!text) return nullptr;
  // With length -1 the count includes the terminator, so "ab" gives 3.
  const int units = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (units <= 0) return nullptr;
  auto* wide = static_cast<OLECHAR*>(CoTaskMemAlloc(sizeof(OLECHAR) * (SIZE_T(units) + 1)));
  if (!wide) return nullptr;
  if (MultiByteToWideChar(CP_ACP, 0, text, -1, wide, units + 1) <= 0) {
    CoTaskMemFree(wide);
    return nullptr;
  }
  wide[units] = u'\0';
  return wide;
}

char* WideToNarrow(const OLECHAR* text) {
  if (!text) return nullptr;
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return nullptr;
  auto* narrow = static_cast<char*>(CoTaskMemAlloc(SIZE_T(bytes)));
  if (!narrow) return nullptr;
  if (WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, bytes, nullptr, nullptr) <= 0) {
    CoTaskMemFree(narrow);
    return nullptr;
  }
  return narrow;
}

void FreeConvertedString(void* text) {
  if (text) CoTaskMemFree(text);
}
