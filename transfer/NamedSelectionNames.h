// The names the transfer gives the host's named selections of layers,
// stored selections and item names under the layer setting.
#pragma once

#include <string>
#include <string_view>

inline constexpr std::u16string_view kNamedSelectionPrefix = u"NamedSelection:";

inline std::u16string PrefixedSelectionName(std::u16string_view name) {
  std::u16string prefixed(kNamedSelectionPrefix);
  prefixed += name;
  return prefixed;
}
