// BSTR: a UTF-16 string preceded by its 32-bit byte length and followed by a
// zero character, allocated only through the task allocator. A null BSTR is
// the empty string for every length query.
#pragma once

#include <string>
#include <string_view>

#include "platform/WinTypes.h"

BSTR SysAllocString(const OLECHAR* text);
// len characters from text (or zeroed characters when text is null).
BSTR SysAllocStringLen(const OLECHAR* text, UINT len);
// len bytes from bytes (or zeroed bytes when bytes is null); an odd length is allowed.
BSTR SysAllocStringByteLen(const char* bytes, UINT len);
// Replace *target with a new copy; FALSE (and *target unchanged) on failure.
INT SysReAllocString(BSTR* target, const OLECHAR* text);
INT SysReAllocStringLen(BSTR* target, const OLECHAR* text, UINT len);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);
UINT SysStringByteLen(BSTR text);

// The platform runtime's allocation of a BSTR (same allocator).
BSTR OrvSysAllocString(const OLECHAR* text);

namespace platform {

// A BSTR holding the given characters (embedded zeros kept); null on failure.
BSTR AllocBstr(std::u16string_view text);
// The characters of a BSTR by its stored length (empty for null).
std::u16string_view BstrView(BSTR text);

}  // namespace platform
