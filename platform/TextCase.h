// Upper-casing of wide text as the operating system does it: each character
// on its own (its simple case mapping), so the text keeps its length.
#pragma once

#include <string>
#include <string_view>

#include "platform/WinTypes.h"

// Upper-cases the first length characters in place; answers length.
DWORD CharUpperBuffW(LPWSTR text, DWORD length);

namespace platform {

std::u16string ToUpper(std::u16string_view text);

}  // namespace platform
