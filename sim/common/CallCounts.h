// Calls counted per operation name (a TOOLKIT function, a host operation),
// for the stand-ins' failure injection. Each name gets a slot once per
// process; a name in text that lasts as long as the process (__func__, a
// string literal) finds its slot again by the text's address, so counting
// its call costs a table probe and an array increment.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace simcommon {

// The operation's slot, the same for every text of the same characters.
int SlotOf(std::string_view operation);
// The same for a name in text that stays where it is, unchanged, as long as
// the process runs.
int SlotOfLiteral(const char* operation);

class CallCounts {
 public:
  // Counts one call of the operation; its count so far.
  int Count(std::string_view operation) { return ++At(SlotOf(operation)); }
  int CountLiteral(const char* operation) { return ++At(SlotOfLiteral(operation)); }
  // How often the operation was counted.
  int Calls(std::string_view operation) const;
  // Every operation counted so far, with its count.
  std::map<std::string, int> All() const;
  void Clear() { counts_.clear(); }

 private:
  int& At(int slot) {
    const auto index = static_cast<std::size_t>(slot);
    if (index >= counts_.size()) counts_.resize(index + 1, 0);
    return counts_[index];
  }

  std::vector<int> counts_;  // by slot
};

namespace detail {

// Slots by the address of a lasting text: open addressing, never more than
// half full.
struct LiteralSlot {
  const char* text = nullptr;
  int slot = 0;
};
inline constexpr std::size_t kLiteralSlots = 4096;
inline std::array<LiteralSlot, kLiteralSlots> literalSlots{};

inline std::size_t LiteralHash(const char* text) {
  const auto address = reinterpret_cast<std::uintptr_t>(text);
  return (address ^ (address >> 12)) % kLiteralSlots;
}
// The name's slot, entered at the free entry `at` while the table has room.
int EnterLiteral(const char* operation, std::size_t at);

}  // namespace detail

inline int SlotOfLiteral(const char* operation) {
  for (std::size_t at = detail::LiteralHash(operation);; at = (at + 1) % detail::kLiteralSlots) {
    const detail::LiteralSlot& entry = detail::literalSlots[at];
    if (entry.text == operation) return entry.slot;
    if (!entry.text) return detail::EnterLiteral(operation, at);
  }
}

}  // namespace simcommon
