// The ids a selection pass gives the faces and edges it numbers instead of
// making them: the running counter in the low bits, the entity class above.
#pragma once

#include <cstdint>

constexpr std::uint32_t kSyntheticFaceClass = 0x80000000u;
constexpr std::uint32_t kSyntheticEdgeClass = 0x40000000u;

constexpr std::uint32_t SyntheticId(std::int32_t counter, std::uint32_t entityClass) {
  return (static_cast<std::uint32_t>(counter) & 0x1FFFFFFFu) | entityClass;
}
