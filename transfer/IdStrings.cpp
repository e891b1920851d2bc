/*
 * Writes each id as decimal text and joins the ids with no separator, so the ids 12 and 3 give
 * "123".
 */
#include "transfer/IdStrings.h"

#include <string>

#include "platform/TextConversion.h"

std::u16string IdToString(std::int64_t id) { return platform::ToUtf16(std::to_string(id)); }

std::u16string IdSetToString(const std::set<std::int32_t>& ids) {
  std::u16string text;
  for (std::int32_t id : ids) text += IdToString(id);
  return text;
}

std::u16string IdListToString(const std::vector<std::int32_t>& ids) {
  std::u16string text;
  for (std::int32_t id : ids) text += IdToString(id);
  return text;
}
