#include "sim/common/MemoryShortage.h"

#include <atomic>

namespace simcommon {
namespace {

std::atomic<unsigned long> shortages{0};
static_assert(std::atomic<unsigned long>::is_always_lock_free);

// Initial-exec: read inside the allocator, where reaching a thread's
// variable must allocate nothing. This library is loaded with the program.
[[gnu::tls_model("initial-exec")]] thread_local int fallbackDepth = 0;

}  // namespace

void NoteMemoryShortage() noexcept { shortages.fetch_add(1); }

bool MemoryRanShort() noexcept { return shortages.load() != 0; }

unsigned long MemoryShortages() noexcept { return shortages.load(); }

void ForgetMemoryShortage() noexcept { shortages.store(0); }

void NoteFailedAllocation() noexcept {
  if (fallbackDepth == 0) NoteMemoryShortage();
}

FallbackAllocations::FallbackAllocations() noexcept { ++fallbackDepth; }

FallbackAllocations::~FallbackAllocations() { --fallbackDepth; }

}  // namespace simcommon
