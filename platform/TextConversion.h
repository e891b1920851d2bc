// Narrow text and UTF-16. The "ANSI code page" is UTF-8 here, so no text is
// lost; counts are real byte and code-unit counts.
#pragma once

#include <string>
#include <string_view>

#include "platform/WinTypes.h"

constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x8;
constexpr DWORD WC_ERR_INVALID_CHARS = 0x80;

// As the system's functions: length -1 converts up to and including the
// terminator; a zero destination size returns the size needed; a too small
// destination gives 0 with ERROR_INSUFFICIENT_BUFFER. Invalid input becomes
// U+FFFD, or gives 0 with ERROR_NO_UNICODE_TRANSLATION under the *_ERR_INVALID_CHARS
// flag. Only CP_ACP and CP_UTF8 are known (ERROR_INVALID_PARAMETER otherwise).
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceBytes, LPWSTR dest, int destChars);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int sourceChars, LPSTR dest, int destBytes,
                        LPCSTR defaultChar, BOOL* usedDefault);

namespace platform {

// Lossless both ways for valid text; an invalid sequence becomes U+FFFD.
std::u16string ToUtf16(std::string_view narrow);
std::string ToUtf8(std::u16string_view wide);

}  // namespace platform
