/*
 * Gives each operation name a slot, numbered in first-seen order from one process-wide map, caches
 * the slots of lasting texts by their address, and keeps each instance's counts indexed by slot.
 */
#include "sim/common/CallCounts.h"

#include <map>
#include <string>

namespace simcommon {
namespace {

std::map<std::string, int, std::less<>>& Slots() {
  static std::map<std::string, int, std::less<>> slots;
  return slots;
}

std::size_t literalsEntered = 0;

}  // namespace

int SlotOf(std::string_view operation) {
  auto& slots = Slots();
  auto found = slots.find(operation);
  // A new name takes the next number: the first name 0, the second 1.
  if (found == slots.end()) found = slots.emplace(std::string(operation), static_cast<int>(slots.size())).first;
  return found->second;
}

int detail::EnterLiteral(const char* operation, std::size_t at) {
  const int slot = SlotOf(operation);
  // Past half the table nothing more is entered, so such a name is looked up by its characters on
  // every call.
  if (literalsEntered < kLiteralSlots / 2) {
    literalSlots[at] = {operation, slot};
    ++literalsEntered;
  }
  return slot;
}

int CallCounts::Calls(std::string_view operation) const {
  const auto slot = static_cast<std::size_t>(SlotOf(operation));
  return slot < counts_.size() ? counts_[slot] : 0;
}

std::map<std::string, int> CallCounts::All() const {
  std::map<std::string, int> all;
  for (const auto& [operation, slot] : Slots()) {
    const auto index = static_cast<std::size_t>(slot);
    if (index < counts_.size() && counts_[index] > 0) all.emplace(operation, counts_[index]);
  }
  return all;
}

}  // namespace simcommon
