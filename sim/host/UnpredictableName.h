// Names of new files and folders that no one can guess and make first (in a
// shared folder), nor a process that ran before have left behind.
#pragma once

#include <string>

namespace simhost {

// The prefix and ten random letters and digits.
std::string UnpredictableName(const std::string& prefix);

}  // namespace simhost
