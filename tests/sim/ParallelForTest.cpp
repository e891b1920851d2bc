// The parallel loop of the geometry work: every item once, results in item
// order whatever the number of threads, and the failure a plain loop would
// have met first, also when memory ran out.
#include "sim/creo/ParallelFor.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "sim/common/MemoryShortage.h"
#include "tests/common/AddressSpaceLimit.h"

namespace sim {
namespace {

TEST(ParallelFor, EveryItemRunsOnceWithItsResultInItsSlotForAnyNumberOfThreads) {
  for (const size_t count : {size_t{0}, size_t{1}, size_t{7}, size_t{1000}}) {
    for (const unsigned workers : {1u, 2u, 8u, 64u}) {
      SCOPED_TRACE("count " + std::to_string(count) + ", workers " + std::to_string(workers));
      std::vector<std::atomic<int>> runs(count);
      std::vector<size_t> results(count, 0);
      ParallelFor(count, [&](size_t i) {
        ++runs[i];
        results[i] = i * i + 1;
      }, workers);
      for (size_t i = 0; i < count; ++i) {
        ASSERT_EQ(runs[i], 1) << "item " << i;
        ASSERT_EQ(results[i], i * i + 1) << "item " << i;
      }
    }
  }
}

TEST(ParallelFor, TheLowestFailingItemsExceptionWinsAndNoItemStartsAfterAFailure) {
  for (const unsigned workers : {1u, 3u, 16u}) {
    SCOPED_TRACE("workers " + std::to_string(workers));
    // Item 3 fails last in time: the others have long thrown by then.
    const std::vector<size_t> failing{900, 5, 3, 499};
    std::atomic<int> ran{0};
    try {
      ParallelFor(1000, [&](size_t i) {
        ++ran;
        if (i == 3) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (size_t f : failing)
          if (i == f) throw std::runtime_error("item " + std::to_string(i));
      }, workers);
      FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "item 3");
    }
    // One thread takes the items in order and stops at the first that
    // throws; with several, how many started before it depends on timing.
    if (workers == 1) {
      EXPECT_EQ(ran, 4);
    }
  }
}

// Every item whose work runs out of memory throws a std::bad_alloc, which,
// with no memory left, takes its room from the little the runtime holds back
// for exceptions; keeping one alive per item used that up and ended the
// process in std::terminate. Run in a child, which the limit leaves short.
[[noreturn]] void RunShortOfMemory() {
  if (!LimitAddressSpaceToNowAnd(64u << 20)) std::_Exit(10);
  // Everything the process may still take is taken, but four megabytes on
  // its heap: room enough for the loop, not for an exception kept per item.
  std::array<void*, 64> room{};
  for (void*& block : room) block = std::malloc(64u << 10);
  for (std::size_t size = 1u << 20; size >= 16; size /= 2)
    while (void* taken = std::malloc(size)) *static_cast<void* volatile*>(taken) = taken;
  for (void* block : room) std::free(block);
  simcommon::ForgetMemoryShortage();
  try {
    // A call of the allocation function itself, which no compiler leaves out.
    ParallelFor(200000, [](size_t) { ::operator delete(::operator new(64u << 20)); }, 4);
    std::_Exit(11);
  } catch (const std::bad_alloc&) {
    std::_Exit(simcommon::MemoryRanShort() ? 0 : 12);
  } catch (...) {
    std::_Exit(13);
  }
}

TEST(ParallelFor, WorkShortOfMemoryInEveryItemEndsInItsBadAllocNotInTerminate) {
#ifdef QX_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
#else
  EXPECT_EXIT(RunShortOfMemory(), ::testing::ExitedWithCode(0), "");
#endif
}

TEST(ParallelFor, NoItemsCallNothing) {
  bool called = false;
  ParallelFor(0, [&](size_t) { called = true; });
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace sim
