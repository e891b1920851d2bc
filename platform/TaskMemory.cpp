/*
 * Puts a hidden header in front of every task-memory block and keeps all live headers in one
 * circular list under a single mutex, so blocks can be counted and bad frees caught. Allocate,
 * Reallocate and Free keep the list and the stats in step, and each new or resized block gets a
 * rising serial. Mark reads the latest serial, and LiveBlocksSince walks the list for live blocks
 * with a larger one. FailAllocation sets a window over the attempt counter that Allocate and
 * Reallocate check before they call the system heap.
 */
#include "platform/TaskMemory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>

namespace platform {
namespace {

constexpr std::uint32_t kLiveMagic = 0x7A5B10C4u;
constexpr std::uint32_t kFreedMagic = 0xDEADF4EEu;

// Every block starts with this header; the caller sees the bytes after it.
// The headers form one list so that live blocks can be counted and checked.
struct alignas(16) BlockHeader {
  BlockHeader* prev;
  BlockHeader* next;
  std::uint64_t size;
  // Position in the allocation sequence. Reallocate gives the block a fresh serial, so a block
  // resized after a mark counts as allocated after it.
  std::uint64_t serial;
  std::uint32_t magic;
  BlockKind kind;
};

struct Allocator {
  std::mutex mutex;
  // Sentinel of the circular list. It points to itself when no block is live, so Link and Unlink
  // never meet a null pointer.
  BlockHeader head{&head, &head, 0, 0, 0, BlockKind::Task};
  TaskMemoryStats stats;
  std::uint64_t serial = 0;
  std::uint64_t attempts = 0;
  std::uint64_t failFrom = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t failUntil = 0;

  // Counts one attempt; true when this attempt is to fail.
  bool NextAttemptFails() {
    // Every attempt counts, including Reallocate's and those then refused for size, so k in
    // FailAllocation counts attempts, not successes.
    ++attempts;
    if (attempts >= failFrom && attempts < failUntil) {
      ++stats.failedAllocations;
      return true;
    }
    return false;
  }
  void Link(BlockHeader* h) {
    h->next = &head;
    h->prev = head.prev;
    head.prev->next = h;
    head.prev = h;
  }
  static void Unlink(BlockHeader* h) {
    h->prev->next = h->next;
    h->next->prev = h->prev;
  }
  void Count(const BlockHeader* h, int sign) {
    stats.liveBlocks += sign;
    // liveBytes is unsigned, so adding the negative product wraps and subtracts the size: 40 plus
    // -16 gives 24.
    stats.liveBytes += sign * static_cast<std::ptrdiff_t>(h->size);
    if (h->kind == BlockKind::Bstr) stats.liveBstrs += sign;
  }
};

Allocator& TheAllocator() {
  // Never destroyed: blocks may be freed by static destructors of other libraries.
  static Allocator* a = new Allocator;
  return *a;
}

BlockHeader* HeaderOf(const void* block) {
  // The header sits right before the caller's bytes. alignas(16) makes its size a multiple of 16,
  // so those bytes keep the alignment malloc gave the block.
  return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(block)) - sizeof(BlockHeader));
}

// A block that did not come from here (or was freed before) is a fault of the
// caller that would corrupt a real heap; stop at once so that a test shows it.
BlockHeader* CheckedHeader(const void* block) {
  BlockHeader* h = HeaderOf(block);
  if (h->magic != kLiveMagic) {
    std::fprintf(stderr, "task memory: free or resize of a block that is not live (%p)\n", block);
    std::abort();
  }
  return h;
}

}  // namespace

void* TaskMemory::Allocate(std::size_t size, BlockKind kind) {
  Allocator& a = TheAllocator();
  std::lock_guard lock(a.mutex);
  // A size that would overflow once the header is added returns null after the attempt is counted,
  // and failedAllocations does not grow.
  if (a.NextAttemptFails() || size > std::numeric_limits<std::size_t>::max() - sizeof(BlockHeader)) return nullptr;
  auto* h = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
  if (!h) {
    ++a.stats.failedAllocations;
    return nullptr;
  }
  *h = BlockHeader{nullptr, nullptr, size, ++a.serial, kLiveMagic, kind};
  a.Link(h);
  a.Count(h, +1);
  ++a.stats.allocations;
  return h + 1;
}

void* TaskMemory::Reallocate(void* block, std::size_t size) {
  if (!block) return Allocate(size);
  if (size == 0) {
    Free(block);
    return nullptr;
  }
  Allocator& a = TheAllocator();
  std::lock_guard lock(a.mutex);
  BlockHeader* h = CheckedHeader(block);
  if (a.NextAttemptFails() || size > std::numeric_limits<std::size_t>::max() - sizeof(BlockHeader)) return nullptr;
  // The block leaves the list and the stats before realloc, because realloc may move or release
  // the old header while its neighbours still point at it.
  Allocator::Unlink(h);
  a.Count(h, -1);
  auto* moved = static_cast<BlockHeader*>(std::realloc(h, sizeof(BlockHeader) + size));
  if (!moved) {
    // The old block stays as it was.
    a.Link(h);
    a.Count(h, +1);
    ++a.stats.failedAllocations;
    return nullptr;
  }
  moved->size = size;
  moved->serial = ++a.serial;
  a.Link(moved);
  a.Count(moved, +1);
  ++a.stats.allocations;
  return moved + 1;
}

void TaskMemory::Free(void* block) {
  if (!block) return;
  Allocator& a = TheAllocator();
  std::lock_guard lock(a.mutex);
  BlockHeader* h = CheckedHeader(block);
  Allocator::Unlink(h);
  a.Count(h, -1);
  h->magic = kFreedMagic;
  std::free(h);
}

std::size_t TaskMemory::SizeOf(const void* block) {
  if (!block) return 0;
  Allocator& a = TheAllocator();
  std::lock_guard lock(a.mutex);
  return CheckedHeader(block)->size;
}

TaskMemoryStats TaskMemory::Stats() {
  Allocator& a = TheAllocator();
  std::lock_guard lock(a.mutex);
  return a.stats;
}

std::uint64_t TaskMemory::Mark() {
  Allocator& a = TheAllocator();
  std::lock_guard lock(a.mutex);
  return a.serial;
}

namespace {
std::size_t CountSince(std::uint64_t mark, bool bstrOnly) {
  Allocator& a = TheAllocator();
  std::lock_guard lock(a.mutex);
  std::size_t n = 0;
  for (BlockHeader* h = a.head.next; h != &a.head; h = h->next)
    if (h->serial > mark && (!bstrOnly || h->kind == BlockKind::Bstr)) ++n;
  return n;
}
}  // namespace

std::size_t TaskMemory::LiveBlocksSince(std::uint64_t mark) { return CountSince(mark, false); }
std::size_t TaskMemory::LiveBstrsSince(std::uint64_t mark) { return CountSince(mark, true); }

void TaskMemory::FailAllocation(std::uint64_t k, std::uint64_t count) {
  Allocator& a = TheAllocator();
  std::lock_guard lock(a.mutex);
  // Both bounds are relative to the current attempt count. With 10 attempts so far, k 2 and count
  // 3 give failFrom 12 and failUntil 15, so attempts 12 to 14 fail. k 0 acts as 1.
  a.failFrom = a.attempts + (k == 0 ? 1 : k);
  a.failUntil = count == 0 ? std::numeric_limits<std::uint64_t>::max() : a.failFrom + count;
}

void TaskMemory::ClearFailure() {
  Allocator& a = TheAllocator();
  std::lock_guard lock(a.mutex);
  a.failFrom = std::numeric_limits<std::uint64_t>::max();
  a.failUntil = 0;
}

}  // namespace platform

// Both families of names reach the same allocator, so a block from one may be freed through the
// other.
void* OrvCoTaskMemAlloc(SIZE_T size) { return platform::TaskMemory::Allocate(size); }
void* OrvCoTaskMemRealloc(void* block, SIZE_T size) { return platform::TaskMemory::Reallocate(block, size); }
void OrvCoTaskMemFree(void* block) { platform::TaskMemory::Free(block); }

void* CoTaskMemAlloc(SIZE_T size) { return platform::TaskMemory::Allocate(size); }
void* CoTaskMemRealloc(void* block, SIZE_T size) { return platform::TaskMemory::Reallocate(block, size); }
void CoTaskMemFree(void* block) { platform::TaskMemory::Free(block); }
