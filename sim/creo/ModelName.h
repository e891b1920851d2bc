// Model names as the session accepts them: 1 to 31 characters, each a letter
// or digit, "_" or "-" (any character outside ASCII counts as a letter
// unless it is a space), not beginning with "-". Names from outside (a STEP
// product's) are made legal and unique before a model takes them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace sim {

// The longest model name, in UTF-16 units: the TOOLKIT's names hold 31.
inline constexpr std::size_t kMaxModelName = 31;

bool IsLegalModelName(std::u16string_view name);

// The wanted name made legal: every other character becomes "_", a leading
// "-" too, and the name is cut to 31 units (never inside a surrogate pair).
// An empty wanted name takes the fallback the same way; "MODEL" when that
// is empty too.
std::u16string LegalModelName(std::u16string_view wanted, std::u16string_view fallback = {});

// The legal name itself when it is free, else the first free one of
// name_2, name_3, ... (cut so that the suffix fits).
std::u16string UniqueModelName(const std::u16string& legal, const std::function<bool(std::u16string_view)>& taken);

}  // namespace sim
