// Conversions between the TOOLKIT's wide texts (UTF-16) and its narrow texts
// (UTF-8). The output is always zero-terminated within its size; a text that
// does not fit fails with PRO_TK_BAD_INPUTS and leaves an empty output.
#pragma once

#include <cstddef>

#include "creo/Status.h"

ProError TkStringToWstring(char16_t* wide, std::size_t wideSize, const char* narrow);
ProError TkWstringToString(char* narrow, std::size_t narrowSize, const char16_t* wide);
