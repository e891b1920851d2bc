// Command lines the module starts. Texts that the module puts between double
// quotes on them (a document name, for instance). A double quote would end the quoted
// text early, a trailing backslash would escape the closing quote, and a
// control character (a line break) could end a script expression: any of
// them would let the text change what the started program does, so such a
// text is refused and the start fails.
#pragma once

#include <string_view>

bool CanQuoteOnCommandLine(std::u16string_view text);

// The program a command line starts: after any leading blanks, the text up to
// the closing quote when it opens with one, else up to the first blank.
std::u16string_view CommandLineProgram(std::u16string_view commandLine);
// Whether the command line names its program by an absolute path. A bare or
// relative name would be searched for, in the working folder first (where
// the user's models lie): such a command is never started.
bool StartsAbsoluteProgram(std::u16string_view commandLine);
