/*
 * Keeps object addresses in a power-of-two table, probing forward from each one's hashed home
 * entry. Insert grows the table before it passes half full. Erase moves later entries of a run
 * back, so no deletion markers are needed.
 */
#include "sim/creo/PointerSet.h"

#include <cstdint>
#include <utility>

namespace sim {

std::size_t PointerSet::HomeOf(const void* object) const {
  auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(object));
  bits ^= bits >> 29;
  // Folding the high bits down and then multiplying by an odd 64-bit constant spreads nearby
  // addresses. The top 32 bits, masked to the table size, give the home entry.
  bits *= 0x9E3779B97F4A7C15ull;
  return static_cast<std::size_t>(bits >> 32) & (entries_.size() - 1);
}

std::size_t PointerSet::Find(const void* object) const {
  const std::size_t mask = entries_.size() - 1;
  std::size_t at = HomeOf(object);
  while (entries_[at] && entries_[at] != object) at = (at + 1) & mask;
  return at;
}

bool PointerSet::Contains(const void* object) const {
  // An empty table is checked before Find, which would otherwise index an empty vector.
  return object && !entries_.empty() && entries_[Find(object)] == object;
}

void PointerSet::Insert(const void* object) {
  if (!object) return;
  // Growth comes before probing. The first insert makes 64 entries, and a 33rd object (66 > 64)
  // doubles the table to 128.
  if ((count_ + 1) * 2 > entries_.size()) Grow();
  const std::size_t at = Find(object);
  if (entries_[at]) return;
  entries_[at] = object;
  ++count_;
}

void PointerSet::Erase(const void* object) {
  if (!object || entries_.empty()) return;
  std::size_t hole = Find(object);
  if (entries_[hole] != object) return;
  // Moves back each later entry of the run whose probe passes the hole, so
  // that every probe still reaches its entry before a free one.
  const std::size_t mask = entries_.size() - 1;
  for (std::size_t next = (hole + 1) & mask; entries_[next]; next = (next + 1) & mask) {
    const std::size_t home = HomeOf(entries_[next]);
    // Example: with the hole at 5 and next at 8, entries homed at 3 or at 9 (wrapped) pass the
    // hole and move back; one homed at 6 stays.
    const bool passesHole = hole <= next ? (home <= hole || home > next) : (home <= hole && home > next);
    if (passesHole) {
      entries_[hole] = entries_[next];
      hole = next;
    }
  }
  entries_[hole] = nullptr;
  --count_;
}

void PointerSet::Grow() {
  // The larger table is built in old and swapped in, so old then holds the previous entries to
  // reinsert. count_ stays the same.
  std::vector<const void*> old(entries_.empty() ? 64 : entries_.size() * 2, nullptr);
  old.swap(entries_);
  for (const void* object : old) {
    if (object) entries_[Find(object)] = object;
  }
}

}  // namespace sim
