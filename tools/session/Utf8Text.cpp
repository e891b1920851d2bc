/*
 * Tests for UTF-8 by a round trip through UTF-16: only bytes that come back unchanged are UTF-8.
 */
#include "tools/session/Utf8Text.h"

#include "platform/TextConversion.h"

namespace session {

bool IsUtf8(std::string_view bytes) { return platform::ToUtf8(platform::ToUtf16(bytes)) == bytes; }

}  // namespace session
