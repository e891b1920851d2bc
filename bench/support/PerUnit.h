// The counters of a benchmark that times work on many units (faces,
// components, items): how many there are, and the time per unit.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace bench {

// Sets "<unit>s" to the count and "time per <unit>" to the time of one
// iteration divided by the count.
inline void PerUnit(benchmark::State& state, const std::string& unit, double count) {
  state.counters[unit + "s"] = count;
  state.counters["time per " + unit] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace bench
