// Outside bytes (a file name, a token of a file) as a one-line message
// shows them: printable ASCII as it is, but a backslash as \\ and every
// other byte as \xNN, so that the message says exactly what was given and
// stays one line, and no two texts show alike.
#pragma once

#include <string>
#include <string_view>

namespace simcommon {

std::string PrintableBytes(std::string_view bytes);

// A line for the terminal: UTF-8 text as it is, but every byte that is not
// part of a well-formed UTF-8 sequence, and every control character (C0,
// DEL and the C1 range, a line feed among them) as \xNN of its bytes, and a
// backslash as \\, so that a line stays one line, shows exactly what was
// given, and no two texts show alike ("a\x0Ab" and a line feed between a
// and b).
std::string PrintableLine(std::string_view text);

}  // namespace simcommon
