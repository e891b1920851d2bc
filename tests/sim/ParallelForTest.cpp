// The parallel loop of the geometry work: every item once, results in item
// order whatever the number of threads, and the failure a plain loop would
// have met first.
#include "sim/creo/ParallelFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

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

TEST(ParallelFor, TheLowestFailingItemsExceptionWinsAfterEveryItemRan) {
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
    EXPECT_EQ(ran, 1000);
  }
}

TEST(ParallelFor, NoItemsCallNothing) {
  bool called = false;
  ParallelFor(0, [&](size_t) { called = true; });
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace sim
