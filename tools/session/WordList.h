// Lists of names in the tool's one-line messages.
#pragma once

#include <string>
#include <vector>

namespace session {

// "a", "a and b", "a, b and c"; empty for none.
std::string WordList(const std::vector<std::string>& words);

}  // namespace session
