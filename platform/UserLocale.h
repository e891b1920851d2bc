// The user's default locale, which the locale-aware comparison and the
// decimal separator follow. "en_US" unless set (tests set others).
#pragma once

#include <string>

namespace platform {

void SetUserLocale(const std::string& icuLocaleName);
std::string UserLocale();

}  // namespace platform
