// The recording host's texts for the module's message keys. A key the host
// does not know has no text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace simhost {

// The text of key, or nothing for an unknown key (exact, case-sensitive).
std::optional<std::u16string_view> MessageText(std::u16string_view key);

// Every known key with its text, in table order.
const std::vector<std::pair<std::u16string_view, std::u16string_view>>& MessageTable();

}  // namespace simhost
