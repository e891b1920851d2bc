#include "plugin/GuardedBlock.h"

#include <cstring>
#include <limits>

#include "platform/TaskMemory.h"

namespace {

constexpr std::size_t kHeaderSize = 16;
// Larger sizes would wrap the block size or the trailer's address; a header
// claiming one is damaged.
constexpr std::size_t kMaxDataSize =
    static_cast<std::size_t>(std::numeric_limits<std::ptrdiff_t>::max()) - kGuardOverhead;

unsigned char* BlockOf(const void* data) {
  return static_cast<unsigned char*>(const_cast<void*>(data)) - kHeaderSize;
}

std::uint64_t LoadWord(const unsigned char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

void StoreWord(unsigned char* at, std::uint64_t word) { std::memcpy(at, &word, sizeof word); }

// Writes size and trailer for a block whose header is in place.
unsigned char* Seal(unsigned char* block, std::size_t n) {
  unsigned char* data = block + kHeaderSize;
  StoreWord(block + 8, n);
  StoreWord(data + n, kGuardTrailerMagic);
  return data;
}

// The stored size of an intact block; false for a damaged block. The header
// is checked first; only a block with our header came from the task
// allocator, which can then confirm the stored size before the trailer is read.
bool IntactSize(const void* data, std::size_t& n) {
  const unsigned char* block = BlockOf(data);
  if (LoadWord(block) != kGuardHeaderMagic) return false;
  const std::uint64_t size = LoadWord(block + 8);
  if (size > kMaxDataSize || platform::TaskMemory::SizeOf(block) != kGuardOverhead + size) return false;
  if (LoadWord(static_cast<const unsigned char*>(data) + size) != kGuardTrailerMagic) return false;
  n = static_cast<std::size_t>(size);
  return true;
}

}  // namespace

void* GuardedAlloc(std::size_t n) {
  if (n == 0 || n > kMaxDataSize) return nullptr;
  auto* block = static_cast<unsigned char*>(OrvCoTaskMemAlloc(kGuardOverhead + n));
  if (!block) return nullptr;
  StoreWord(block, kGuardHeaderMagic);
  std::memset(block + kHeaderSize, 0, n);
  return Seal(block, n);
}

void GuardedFree(void* data) {
  if (!data) return;
  std::size_t n = 0;
  if (!IntactSize(data, n)) return;
  unsigned char* block = BlockOf(data);
  StoreWord(block, kGuardFreedMagic);
  OrvCoTaskMemFree(block);
}

void* GuardedResize(void* data, std::size_t m) {
  if (!data) return GuardedAlloc(m);
  std::size_t old = 0;
  if (!IntactSize(data, old) || m > kMaxDataSize) return nullptr;
  unsigned char* block = BlockOf(data);
  auto* moved = static_cast<unsigned char*>(OrvCoTaskMemRealloc(block, kGuardOverhead + m));
  if (!moved) {
    if (m > old) return nullptr;
    // A shrink can stay where it is: the block keeps its size, and what lies
    // beyond the new end is cleared as a later growth would find it.
    std::memset(static_cast<unsigned char*>(data) + m, 0, old - m);
    return data;
  }
  if (m > old) std::memset(moved + kHeaderSize + old, 0, m - old);
  return Seal(moved, m);
}
