// Outside bytes (a file name, a token of a file) as a one-line message
// shows them: printable ASCII as it is, every other byte as \xNN, so that
// the message says exactly what was given and stays one line.
#pragma once

#include <string>
#include <string_view>

namespace simcommon {

std::string PrintableBytes(std::string_view bytes);

}  // namespace simcommon
