/*
 * Keeps a fixed table of 64 paths to delete when the process stops. Each RemovedOnStop claims a
 * free slot, copies its path in, marks the slot listed, and frees it on destruction. RemoveNow
 * deletes one entry at once, while RemoveListedOnStop deletes every listed file and then every
 * listed folder. Both use only atomics, fixed arrays and unlinkat, and both restore errno.
 */
#include "sim/host/RemovedOnStop.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace simhost {
namespace {

// A slot is free, being written, or listed; the handler reads listed slots
// only.
enum SlotState : int { kFree, kWriting, kListed };
constexpr std::size_t kSlots = 64;
constexpr std::size_t kMaxPath = 4096;
struct Slot {
  std::atomic<int> state{kFree};
  int folder = AT_FDCWD;  // what a relative path is taken against
  std::array<char, kMaxPath> path{};
};
std::array<Slot, kSlots> slots;
static_assert(std::atomic<int>::is_always_lock_free);

}  // namespace

RemovedOnStop::RemovedOnStop(const std::string& path) : RemovedOnStop(AT_FDCWD, path) {}

RemovedOnStop::RemovedOnStop(int folder, const std::string& name) {
  // A name that cannot fit together with its terminating null returns here without claiming a
  // slot.
  if (name.size() >= kMaxPath) return;
  for (std::size_t i = 0; i < kSlots; ++i) {
    int expected = kFree;
    // Claiming with kWriting first means no other constructor can take the same slot, and the stop
    // handler skips it until the path is complete.
    if (!slots[i].state.compare_exchange_strong(expected, kWriting)) continue;
    slots[i].folder = folder;
    std::memcpy(slots[i].path.data(), name.c_str(), name.size() + 1);
    slots[i].state.store(kListed);
    slot_ = static_cast<int>(i);
    return;
  }
  throw std::length_error("too many files to remove on a stop");
}

RemovedOnStop::~RemovedOnStop() {
  if (slot_ >= 0) slots[static_cast<std::size_t>(slot_)].state.store(kFree);
}

void RemovedOnStop::RemoveNow() const {
  if (slot_ < 0) return;
  const int saved = errno;
  const Slot& slot = slots[static_cast<std::size_t>(slot_)];
  // If the file unlink fails, the entry is retried as a folder, so one entry can name either kind.
  if (::unlinkat(slot.folder, slot.path.data(), 0) != 0) ::unlinkat(slot.folder, slot.path.data(), AT_REMOVEDIR);
  errno = saved;
}

void RemoveListedOnStop() {
  const int saved = errno;
  for (Slot& slot : slots)
    if (slot.state.load() == kListed) ::unlinkat(slot.folder, slot.path.data(), 0);
  // Folders: each pass removes those that are empty now, inner ones first.
  for (bool removed = true; removed;) {
    removed = false;
    for (Slot& slot : slots)
      if (slot.state.load() == kListed && ::unlinkat(slot.folder, slot.path.data(), AT_REMOVEDIR) == 0) removed = true;
  }
  errno = saved;
}

}  // namespace simhost
