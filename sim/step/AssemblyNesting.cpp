/*
 * Words the two assembly problems the session refuses: a product that contains itself, shown by
 * its cycle, and nesting past the session's limit.
 */
#include "sim/step/AssemblyNesting.h"

namespace simstep {

std::string AssemblyContainsItself(const std::vector<std::string>& cycle) {
  std::string problem = "the assembly \"" + cycle.front() + "\" contains itself";
  if (cycle.size() == 1) return problem;
  constexpr std::size_t kShown = 6;
  problem += " (";
  // Shows at most six links: a cycle of two reads "A > B > A", one of eight shows six, then "... >
  // " and the first again.
  for (std::size_t i = 0; i < cycle.size() && i < kShown; ++i) problem += cycle[i] + " > ";
  if (cycle.size() > kShown) problem += "... > ";
  return problem + cycle.front() + ")";
}

std::string AssemblyTooDeep(const std::string& top, std::size_t depth, std::size_t depthLimit) {
  return "the assembly \"" + top + "\" nests its components " + std::to_string(depth) +
         " levels deep; the CAD session takes " + std::to_string(depthLimit) + " levels at most";
}

}  // namespace simstep
