// Conversions between narrow text in the ANSI code page and UTF-16, each
// result in its own block of COM task memory.
#pragma once

#include "platform/WinTypes.h"

// Null for null or a failed conversion; otherwise the UTF-16 text with its
// terminator and one spare zero unit. Free with FreeConvertedString.
OLECHAR* NarrowToWide(const char* text);
// Null for null or a failed conversion; otherwise the narrow text in a block of
// exactly its size with the terminator. Free with FreeConvertedString.
char* WideToNarrow(const OLECHAR* text);
// Frees a converted text; null is ignored.
void FreeConvertedString(void* text);
