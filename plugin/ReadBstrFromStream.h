// Wide texts in the binary stream format, as the host writes them.
#pragma once

#include "platform/WinTypes.h"

class QXStream;

// Reads int32 n, then n + 1 UTF-16 units of which the last is a zero. Frees
// the BSTR passed in; gives an empty (not null) BSTR for n below 1, otherwise
// the units before the first zero. A text longer than what the stream holds
// gives what it holds and fails the reader. Raises E_OUTOFMEMORY
// (platform::HResultError) when the BSTR cannot be allocated; *text is then null.
void ReadBstrFromStream(QXStream& stream, BSTR* text);
