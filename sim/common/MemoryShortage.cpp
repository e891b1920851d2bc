#include "sim/common/MemoryShortage.h"

#include <atomic>
#include <new>

namespace simcommon {
namespace {

std::atomic<bool> ranShort{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

void NoteMemoryShortage() noexcept { ranShort.store(true); }

bool MemoryRanShort() noexcept { return ranShort.load(); }

void ForgetMemoryShortage() noexcept { ranShort.store(false); }

void NoteFailedAllocations() {
  std::set_new_handler([] {
    NoteMemoryShortage();
    throw std::bad_alloc();
  });
}

}  // namespace simcommon
