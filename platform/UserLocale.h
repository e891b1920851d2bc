// The user's default locale, which the locale-aware comparison and the
// decimal separator follow. "en_US" unless set (tests set others).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

void SetUserLocale(const std::string& icuLocaleName);
std::string UserLocale();
// Changes with every SetUserLocale, so that users can cache what they derive.
std::uint64_t UserLocaleVersion();

}  // namespace platform
