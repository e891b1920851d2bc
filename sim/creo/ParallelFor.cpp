#include "sim/creo/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "sim/common/HandledOutOfMemory.h"
#include "sim/common/MemoryShortage.h"

namespace sim {
namespace {

// The exception of the lowest item that threw so far.
class FirstFailure {
 public:
  // Inside the handler of item i's exception.
  void Take(std::size_t item) noexcept {
    simcommon::NoteIfHandlingOutOfMemory();
    const std::lock_guard lock(mutex_);
    if (item < item_) {
      item_ = item;
      // Refers to the exception in flight: nothing is allocated, and the
      // one it replaces is freed.
      error_ = std::current_exception();
    }
    failed_.store(true);
  }
  bool Failed() const noexcept { return failed_.load(); }
  void Rethrow() const {
    if (error_) std::rethrow_exception(error_);
  }

 private:
  std::mutex mutex_;
  std::size_t item_ = SIZE_MAX;
  std::exception_ptr error_;
  std::atomic<bool> failed_{false};
};

}  // namespace

unsigned ParallelWorkers() { return std::max(1u, std::thread::hardware_concurrency()); }

void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& work, unsigned workers) {
  FirstFailure failure;
  std::atomic<std::size_t> next{0};
  const auto drain = [&] {
    while (!failure.Failed()) {
      const std::size_t i = next++;
      if (i >= count) return;
      try {
        work(i);
      } catch (...) {
        failure.Take(i);
      }
    }
  };
  const std::size_t helpers = std::min<std::size_t>(std::max(workers, 1u), count) - (count > 0 ? 1 : 0);
  std::vector<std::thread> threads;
  threads.reserve(helpers);
  {
    // Without a further thread (none to start, or no memory for it) the ones
    // started and the caller take all items: memory that a thread's start
    // lacked is no shortage.
    const simcommon::FallbackAllocations fallback;
    for (std::size_t t = 0; t < helpers; ++t) {
      try {
        threads.emplace_back(drain);
      } catch (...) {
        break;
      }
    }
  }
  drain();
  for (std::thread& thread : threads) thread.join();
  failure.Rethrow();
}

}  // namespace sim
