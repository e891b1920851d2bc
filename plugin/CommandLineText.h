// Texts that the module puts between double quotes on a command line it
// starts (a document name, for instance). A double quote would end the quoted
// text early, a trailing backslash would escape the closing quote, and a
// control character (a line break) could end a script expression: any of
// them would let the text change what the started program does, so such a
// text is refused and the start fails.
#pragma once

#include <string_view>

bool CanQuoteOnCommandLine(std::u16string_view text);
