/*
 * Tests a guarded allocator over task memory. Each block is a header word, a 64-bit size, the
 * zeroed data and a trailer word, and callers receive a pointer to the data. GuardedFree checks
 * header, size and trailer before releasing, and GuardedResize moves the trailer and zeroes any
 * growth. TaskMemoryScope counts live blocks so each test can prove nothing leaks, and
 * AllocationFailure makes the underlying allocator fail.
 */
#include "plugin/GuardedBlock.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/TaskMemory.h"

namespace {

using platform::AllocationFailure;
using platform::TaskMemory;
using platform::TaskMemoryScope;

// Reads eight bytes at any alignment, since the trailer can start at an odd offset.
std::uint64_t WordAt(const void* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

TEST(GuardedBlock, LaysOutHeaderSizeZeroedDataAndTrailer) {
  TaskMemoryScope scope;
  auto* data = static_cast<unsigned char*>(GuardedAlloc(12));
  ASSERT_NE(data, nullptr);
  // Header bytes DE AD BE EF 8B AD F0 0D, the size, 12 zero bytes, trailer D0 0F DA B8 FE EB DA ED.
  const unsigned char header[8] = {0xDE, 0xAD, 0xBE, 0xEF, 0x8B, 0xAD, 0xF0, 0x0D};
  const unsigned char trailer[8] = {0xD0, 0x0F, 0xDA, 0xB8, 0xFE, 0xEB, 0xDA, 0xED};
  EXPECT_EQ(std::memcmp(data - 16, header, 8), 0);
  EXPECT_EQ(WordAt(data - 8), 12u);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(data[i], 0) << i;
  EXPECT_EQ(std::memcmp(data + 12, trailer, 8), 0);
  // 36 bytes: 8 of header, 8 of size, 12 of data and 8 of trailer.
  EXPECT_EQ(TaskMemory::SizeOf(data - 16), 36u);
  GuardedFree(data);
  EXPECT_EQ(scope.LiveBlocks(), 0u);
}

TEST(GuardedBlock, NothingForZeroSizeNullOrHugeSize) {
  TaskMemoryScope scope;
  EXPECT_EQ(GuardedAlloc(0), nullptr);
  GuardedFree(nullptr);
  // SIZE_MAX - 8 plus the 24 guard bytes cannot fit in size_t, and the call returns null.
  EXPECT_EQ(GuardedAlloc(SIZE_MAX - 8), nullptr);
  EXPECT_EQ(GuardedResize(nullptr, 0), nullptr);
  EXPECT_EQ(scope.LiveBlocks(), 0u);
}

TEST(GuardedBlock, NoneWhenTheAllocatorFails) {
  AllocationFailure fail(1);
  EXPECT_EQ(GuardedAlloc(4), nullptr);
}

TEST(GuardedBlock, DamagedBlockIsNotFreed) {
  struct Case {
    const char* what;
    std::ptrdiff_t offset;  // from the data address
  };
  for (const Case c : {Case{"one byte past the end", 12}, Case{"header", -16}, Case{"stored size", -8}}) {
    SCOPED_TRACE(c.what);
    TaskMemoryScope scope;
    auto* data = static_cast<unsigned char*>(GuardedAlloc(12));
    ASSERT_NE(data, nullptr);
    const unsigned char saved = data[c.offset];
    // Changing the trailer, header or stored size makes GuardedFree refuse the block, which stays
    // live.
    data[c.offset] ^= 0x5A;
    GuardedFree(data);
    EXPECT_EQ(scope.LiveBlocks(), 1u);
    data[c.offset] = saved;  // mend it, so the test itself leaks nothing
    GuardedFree(data);
    EXPECT_EQ(scope.LiveBlocks(), 0u);
  }
}

TEST(GuardedBlock, ResizeKeepsDataZeroesGrowthAndMovesTheTrailer) {
  TaskMemoryScope scope;
  auto* data = static_cast<unsigned char*>(GuardedAlloc(4));
  std::memset(data, 0xAB, 4);
  data = static_cast<unsigned char*>(GuardedResize(data, 10));
  ASSERT_NE(data, nullptr);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(data[i], 0xAB);
  for (int i = 4; i < 10; ++i) EXPECT_EQ(data[i], 0);
  EXPECT_EQ(WordAt(data - 8), 10u);
  // After growing to 10, the stored size reads 10 and the trailer starts right after byte 10.
  EXPECT_EQ(WordAt(data + 10), kGuardTrailerMagic);
  data = static_cast<unsigned char*>(GuardedResize(data, 2));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(WordAt(data + 2), kGuardTrailerMagic);
  GuardedFree(data);
  EXPECT_EQ(scope.LiveBlocks(), 0u);
}

TEST(GuardedBlock, FailedGrowthLeavesTheOldBlockAndShrinkStillWorks) {
  TaskMemoryScope scope;
  auto* data = static_cast<unsigned char*>(GuardedAlloc(8));
  data[0] = 7;
  {
    // Inside this scope growth fails, and the old block is left intact and usable.
    AllocationFailure fail(1, 0);
    EXPECT_EQ(GuardedResize(data, 64), nullptr);
    data[5] = 9;
    // Shrinking succeeds in place even while allocations fail.
    auto* shrunk = static_cast<unsigned char*>(GuardedResize(data, 4));
    ASSERT_EQ(shrunk, data);
    EXPECT_EQ(data[5], 0);
  }
  // The byte written before the failed growth survives.
  EXPECT_EQ(data[0], 7);
  GuardedFree(data);
  EXPECT_EQ(scope.LiveBlocks(), 0u);
}

}  // namespace
