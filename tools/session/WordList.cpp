/*
 * Joins words into one English phrase for the tool's messages.
 */
#include "tools/session/WordList.h"

namespace session {

std::string WordList(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // For three words, i=1 adds ", " and i=2, the last, adds " and "; a single word gets no
    // separator.
    if (i > 0) text += i + 1 == words.size() ? " and " : ", ";
    text += words[i];
  }
  return text;
}

}  // namespace session
