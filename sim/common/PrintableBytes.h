// Outside bytes (a file name, a token of a file) as a one-line message
// shows them. Messages carry such bytes as they are; the program that shows
// a message makes it printable, once, where it shows it.
#pragma once

#include <string>
#include <string_view>

namespace simcommon {

// A line for the terminal: UTF-8 text as it is, but every byte that is not
// part of a well-formed UTF-8 sequence, and every control character (C0,
// DEL and the C1 range, a line feed among them) as \xNN of its bytes, and a
// backslash as \\, so that a line stays one line, shows exactly what was
// given, and no two texts show alike ("a\x0Ab" and a line feed between a
// and b).
std::string PrintableLine(std::string_view text);

}  // namespace simcommon
