// Whether outside bytes are UTF-8 text, which the module's wide texts carry
// unchanged (any other byte would become U+FFFD on the way).
#pragma once

#include <string_view>

namespace session {

bool IsUtf8(std::string_view bytes);

}  // namespace session
