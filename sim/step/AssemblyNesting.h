// The problems of a file's assemblies that the session refuses, as the user
// reads them, by product names (UTF-8): said alike where the reader's
// process finds them in the file's text and where the session's finds them
// in the document (the top assembly made for several products side by
// side adds a level).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace simstep {

// A chain of products each containing the next, the last the first.
std::string AssemblyContainsItself(const std::vector<std::string>& cycle);
// A top assembly, how many levels its components nest, and how many the
// session takes.
std::string AssemblyTooDeep(const std::string& top, std::size_t depth, std::size_t depthLimit);

}  // namespace simstep
