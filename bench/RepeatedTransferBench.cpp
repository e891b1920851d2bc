// Repeated transfers of one part in one process, as a user who transfers
// again and again in one session: each transfer of the plate of about 10,000
// faces (bench/support/HolePlate.h) must cost the same as the one before,
// and the memory in use after each must return to the same level. Each
// repetition is one transfer, reported on its own with the memory after it.
// First: their Handle() members are also the name of an OpenCASCADE macro.
#include "sim/creo/Model.h"
#include "bench/support/PartTransfer.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <fstream>
#include <memory>
#include <string>

#include "bench/support/HolePlate.h"

namespace {

constexpr int kHoles = 2499;

double HeapInUseMegabytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

void BM_RepeatedTransfer(benchmark::State& state) {
  bench::HolePlate& plate = bench::HolePlateWith(kHoles);
  const int mode = static_cast<int>(state.range(0));
  for (auto _ : state) {
    bench::PartTransfer run(*plate.host, *plate.model, mode);
    if (!run.Transfer()) state.SkipWithError("the transfer failed");
    plate.host->EndTransfer();
  }
  state.counters["faces"] = 4 * kHoles + 6;
  state.counters["heap MB after"] = HeapInUseMegabytes();
  state.counters["RSS MB after"] = ResidentMegabytes();
}

BENCHMARK(BM_RepeatedTransfer)
    ->ArgName("mode")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Repetitions(8)
    ->ReportAggregatesOnly(false)
    ->Unit(benchmark::kMillisecond);

}  // namespace
