#include "sim/creo/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace sim {

unsigned ParallelWorkers() { return std::max(1u, std::thread::hardware_concurrency()); }

void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& work, unsigned workers) {
  std::vector<std::exception_ptr> errors(count);
  std::atomic<std::size_t> next{0};
  const auto drain = [&] {
    for (std::size_t i = next++; i < count; i = next++) {
      try {
        work(i);
      } catch (...) {
        errors[i] = std::current_exception();
      }
    }
  };
  const std::size_t helpers = std::min<std::size_t>(std::max(workers, 1u), count) - (count > 0 ? 1 : 0);
  std::vector<std::thread> threads;
  threads.reserve(helpers);
  for (std::size_t t = 0; t < helpers; ++t) {
    // Without a further thread (none to start, or no memory for it) the ones
    // started and the caller take all items.
    try {
      threads.emplace_back(drain);
    } catch (...) {
      break;
    }
  }
  drain();
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& error : errors)
    if (error) std::rethrow_exception(error);
}

}  // namespace sim
