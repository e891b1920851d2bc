// Places 0 .. count-1 in the order of a 32-bit key of each, places of equal
// keys in their own order: a least-significant-digit radix sort, linear in
// the count (a digit in which all keys agree costs one counting pass), with
// two lists of places for memory. It serves where a file's numbers must be
// matched up and a hash table would cost more memory or could be made slow.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <vector>

namespace simstep {

template <class KeyOf>
std::vector<std::uint32_t> RadixOrder(std::uint32_t count, KeyOf keyOf) {
  constexpr unsigned kDigitBits = 11;
  constexpr std::uint32_t kDigits = 1u << kDigitBits;
  std::vector<std::uint32_t> order(count);
  std::iota(order.begin(), order.end(), 0u);
  std::vector<std::uint32_t> next(count);
  std::array<std::uint32_t, kDigits> starts;
  for (unsigned shift = 0; shift < 32 && count > 1; shift += kDigitBits) {
    const auto digit = [&](std::uint32_t place) { return (keyOf(place) >> shift) & (kDigits - 1); };
    starts.fill(0);
    for (const std::uint32_t place : order) ++starts[digit(place)];
    if (starts[digit(order[0])] == count) continue;
    std::exclusive_scan(starts.begin(), starts.end(), starts.begin(), 0u);
    for (const std::uint32_t place : order) next[starts[digit(place)]++] = place;
    order.swap(next);
  }
  return order;
}

}  // namespace simstep
