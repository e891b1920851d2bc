// Ids written as decimal text without separators, as the keys of shells and
// of outer contours carry them.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// The ids in ascending order.
std::u16string IdSetToString(const std::set<std::int32_t>& ids);
// The ids in list order.
std::u16string IdListToString(const std::vector<std::int32_t>& ids);
// One id.
std::u16string IdToString(std::int64_t id);
