// The answer of work run in a child process, taken by the parent as it
// comes and kept (as the STEP read keeps its document's bytes): answers of
// 100 and 400 MB, in one frame or in frames of 1 MB. The counter "peak per
// answer byte" is how far the parent's resident memory rose while it took
// the answer, per byte of it: about 1 when the answer is held once.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "sim/common/ChildRun.h"

namespace {

// A field of /proc/self/status ("VmHWM:", "VmRSS:") in bytes.
double StatusBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(field)) return std::stod(line.substr(field.size())) * 1024;
  return 0;
}

// From now on the peak (VmHWM) counts from what is resident now.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_TakeAnswer(benchmark::State& state) {
  const std::size_t answer = static_cast<std::size_t>(state.range(0)) << 20;
  const std::size_t frame = state.range(1) != 0 ? std::size_t{1} << 20 : answer;
  double risen = 0;
  for (auto _ : state) {
    std::vector<simcommon::ChildFrame> kept;
    ResetPeak();
    const double before = StatusBytes("VmRSS:");
    const simcommon::ChildEnd end = simcommon::RunInChild(
        [&](simcommon::ChildChannel& channel) {
          // Sent in blocks, so that the child holds no more than one.
          const std::string block(std::size_t{1} << 20, 'x');
          for (std::size_t sent = 0; sent < answer; sent += frame) {
            channel.Begin('d', frame);
            for (std::size_t part = 0; part < frame; part += block.size()) channel.Write(block);
          }
        },
        [&](simcommon::ChildFrame&& taken) { kept.push_back(std::move(taken)); }, std::uint64_t{8} << 30, {});
    risen = StatusBytes("VmHWM:") - before;
    if (!end.ExitedWith(0)) state.SkipWithError("the child did not answer whole");
  }
  state.counters["peak per answer byte"] = risen / static_cast<double>(answer);
}

BENCHMARK(BM_TakeAnswer)
    ->ArgNames({"MB", "frames of 1 MB"})
    ->ArgsProduct({{100, 400}, {0, 1}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
