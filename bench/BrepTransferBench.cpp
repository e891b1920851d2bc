// The transfer of plates with n square through holes (four faces per hole,
// the top and bottom faces with n inner loops each), for about 100, 1,000
// and 10,000 faces, in each geometry mode (0 B-rep, 1 facets per surface, 2
// facets of the whole part): the time per face must not grow with n.
// First: their Handle() members are also the name of an OpenCASCADE macro.
#include "sim/creo/Model.h"
#include "bench/support/PartTransfer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/support/HolePlate.h"

namespace {

void BM_BrepTransferOfAPlate(benchmark::State& state) {
  bench::HolePlate& plate = bench::HolePlateWith(static_cast<int>(state.range(0)));
  const int mode = static_cast<int>(state.range(1));
  // The facets of the whole part count no surfaces: 4 faces per hole and 6
  // of the plate.
  std::int64_t faces = 4 * state.range(0) + 6;
  for (auto _ : state) {
    state.PauseTiming();
    plate.host->EndTransfer();
    auto run = std::make_unique<bench::PartTransfer>(*plate.host, *plate.model, mode);
    state.ResumeTiming();
    if (!run->Transfer()) state.SkipWithError("the transfer failed");
    state.PauseTiming();
    if (mode != 2) faces = static_cast<std::int64_t>(run->collector.surfaceCount);
    run.reset();
    state.ResumeTiming();
  }
  state.counters["faces"] = static_cast<double>(faces);
  state.counters["time per face"] =
      benchmark::Counter(static_cast<double>(faces * state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// 4 faces per hole and 6 of the plate: about 100, 1,000 and 10,000 faces, in
// geometry modes 0, 1 and 2.
BENCHMARK(BM_BrepTransferOfAPlate)
    ->ArgNames({"holes", "mode"})
    ->ArgsProduct({{24, 249, 2499}, {0, 1, 2}})
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace
