/*
 * Tests the tracked task allocator. OrvCoTaskMem* and CoTaskMem* share one tally of live blocks
 * and bytes, TaskMemoryScope counts blocks made since it began, and AllocationFailure makes chosen
 * allocations return null. A failed reallocation keeps the old block, and freeing a block twice
 * ends the process.
 */
#include "platform/TaskMemory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using platform::AllocationFailure;
using platform::TaskMemory;
using platform::TaskMemoryScope;

TEST(TaskMemory, CountsLiveBlocksAndBytesAcrossBothAllocatorNames) {
  TaskMemoryScope scope;
  // Stats are global, so totals are compared against a snapshot, while the scope counts only from
  // its own start.
  const auto before = TaskMemory::Stats();
  void* a = OrvCoTaskMemAlloc(10);
  void* b = CoTaskMemAlloc(30);
  EXPECT_EQ(TaskMemory::Stats().liveBlocks, before.liveBlocks + 2);
  EXPECT_EQ(TaskMemory::Stats().liveBytes, before.liveBytes + 40);
  EXPECT_EQ(scope.LiveBlocks(), 2u);
  // Blocks of one allocator may be freed through the other name.
  CoTaskMemFree(a);
  OrvCoTaskMemFree(b);
  EXPECT_EQ(scope.LiveBlocks(), 0u);
  EXPECT_EQ(TaskMemory::Stats().liveBytes, before.liveBytes);
}

TEST(TaskMemory, FailsExactlyTheKthAllocationFromNow) {
  TaskMemoryScope scope;
  {
    // With fail(3), the third allocation from now returns null and the ones after it succeed
    // again.
    AllocationFailure fail(3);
    void* first = OrvCoTaskMemAlloc(1);
    void* second = OrvCoTaskMemAlloc(1);
    void* third = OrvCoTaskMemAlloc(1);
    void* fourth = OrvCoTaskMemAlloc(1);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(third, nullptr);
    EXPECT_NE(fourth, nullptr);
    OrvCoTaskMemFree(first);
    OrvCoTaskMemFree(second);
    OrvCoTaskMemFree(fourth);
  }
  {
    AllocationFailure fail(1, 0);  // every allocation from now on
    EXPECT_EQ(OrvCoTaskMemAlloc(1), nullptr);
    EXPECT_EQ(OrvCoTaskMemAlloc(1), nullptr);
  }
  // Once the failure object is destroyed, allocations succeed again.
  void* after = OrvCoTaskMemAlloc(1);
  EXPECT_NE(after, nullptr);
  OrvCoTaskMemFree(after);
  EXPECT_EQ(scope.LiveBlocks(), 0u);
}

TEST(TaskMemory, FailedReallocationKeepsTheOldBlockAndItsBytes) {
  TaskMemoryScope scope;
  auto* block = static_cast<char*>(OrvCoTaskMemAlloc(4));
  std::memcpy(block, "abc", 4);
  {
    AllocationFailure fail(1);
    // On failure the old block stays valid with its size and bytes, as the checks below show.
    EXPECT_EQ(OrvCoTaskMemRealloc(block, 1000), nullptr);
  }
  EXPECT_STREQ(block, "abc");
  EXPECT_EQ(TaskMemory::SizeOf(block), 4u);
  auto* grown = static_cast<char*>(OrvCoTaskMemRealloc(block, 1000));
  ASSERT_NE(grown, nullptr);
  EXPECT_STREQ(grown, "abc");
  EXPECT_EQ(TaskMemory::SizeOf(grown), 1000u);
  EXPECT_EQ(scope.LiveBlocks(), 1u);
  // A reallocation to 0 frees; of null allocates.
  EXPECT_EQ(OrvCoTaskMemRealloc(grown, 0), nullptr);
  void* fresh = OrvCoTaskMemRealloc(nullptr, 8);
  EXPECT_NE(fresh, nullptr);
  OrvCoTaskMemFree(fresh);
  // Freeing null changes no counts.
  OrvCoTaskMemFree(nullptr);
  EXPECT_EQ(scope.LiveBlocks(), 0u);
}

TEST(TaskMemoryDeath, FreeingABlockTwiceStopsTheProcess) {
  // The empty pattern matches any output, so only the process dying is checked.
  EXPECT_DEATH(
      {
        void* block = CoTaskMemAlloc(8);
        CoTaskMemFree(block);
        CoTaskMemFree(block);
      },
      "");
}

}  // namespace
