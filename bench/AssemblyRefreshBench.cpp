// Smart refreshes of generated assemblies of about 10, 100 and 1,000
// components, flat and nested three deep, in geometry mode 0 with smart
// update: the host hands back what it kept of a first transfer, and one
// part's geometry has changed since. The refresh reads that one part again
// and passes every other one as unchanged; it is timed against a first
// transfer of the same assembly in the same run ("refresh / first").
// First: its Handle() member is also the name of an OpenCASCADE macro.
#include "plugin/CQXPlugInObject.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <tuple>

#include "bench/support/AssemblyHost.h"
#include "bench/support/GeneratedAssembly.h"
#include "bench/support/PerUnit.h"
#include "sim/creo/Model.h"
#include "sim/creo/Session.h"
#include "sim/creo/FeatureSolid.h"
#include "sim/host/HostInput.h"
#include "sim/host/HostStorage.h"

namespace {

using Clock = std::chrono::steady_clock;

simhost::SettingsValues SmartUpdate() {
  simhost::SettingsValues settings;
  settings.geometryMode = 0;
  settings.smartUpdate = 1;
  return settings;
}

// One session per case: the assembly, a first transfer whose streams the
// host keeps as the refresh's input, and then one part grown longer.
struct RefreshCase {
  RefreshCase(int n, bench::AssemblyShape shape) : host(SmartUpdate()) {
    sim::Session::Reset();
    assembly = bench::GenerateAssembly(n, shape);
    sim::Session::Get().Show(*assembly.root);
    first = Transfer(nullptr);
    const simhost::Recording& data = host.host.Data();
    if (!first || data.saves.empty()) return;
    input = simhost::MakeHostStorage(
        simhost::InputStreams(simhost::InputFrom(data, data.saves.back().model), simhost::ByteOrder::Little));
    sim::Model& changed = *assembly.partModels[assembly.partModels.size() / 2];
    changed.FindFeature(u"BLOCK")->step = sim::FeatureBox({{0, 0, 0}, 5, 3, 2, false});
    changed.Touch();
    ready = changed.Regenerate() == PRO_TK_NO_ERROR;
  }

  bool Transfer(IStorage* storage) {
    host.ForgetEarlierTransfers();
    return host.plugIn->GetAssembly(nullptr, storage) == S_OK;
  }
  // The wall time of one transfer, in seconds; negative when it failed.
  double Timed(IStorage* storage) {
    const auto start = Clock::now();
    const bool done = Transfer(storage);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return done ? seconds : -1;
  }

  bench::AssemblyHost host;
  bench::GeneratedAssembly assembly;
  ComPtr<IStorage> input;
  bool first = false;
  bool ready = false;
};

RefreshCase& CaseFor(int n, bench::AssemblyShape shape) {
  // One case at a time: the session holds only its models.
  static std::tuple<int, bench::AssemblyShape> key;
  static std::unique_ptr<RefreshCase> current;
  if (!current || key != std::tuple{n, shape}) {
    current.reset();
    key = {n, shape};
    current = std::make_unique<RefreshCase>(n, shape);
  }
  return *current;
}

void BM_AssemblyRefresh(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto shape = static_cast<bench::AssemblyShape>(state.range(1));
  RefreshCase& run = CaseFor(n, shape);
  if (!run.ready) {
    state.SkipWithError("the first transfer or the change failed");
    return;
  }
  // The first transfers of the same run, for the ratio: as many as the
  // refreshes below take about a second.
  double firstSeconds = 0;
  int firsts = 0;
  while (firsts < 3 || (firstSeconds < 0.5 && firsts < 100)) {
    const double seconds = run.Timed(nullptr);
    if (seconds < 0) {
      state.SkipWithError("a first transfer failed");
      return;
    }
    firstSeconds += seconds;
    ++firsts;
  }
  double refreshSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    run.host.ForgetEarlierTransfers();
    state.ResumeTiming();
    const auto start = Clock::now();
    if (run.host.plugIn->GetAssembly(nullptr, run.input.Get()) != S_OK) state.SkipWithError("the refresh failed");
    refreshSeconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  // The changed part alone was read again; every part is in the output.
  if (run.host.SavedReadParts() != 1) state.SkipWithError("not exactly the changed part was read again");
  if (run.host.SavedComponentParts() != run.assembly.parts) state.SkipWithError("components are missing");

  state.SetLabel(bench::ShapeName(shape));
  const double firstMean = firstSeconds / firsts;
  const double refreshMean = refreshSeconds / static_cast<double>(state.iterations());
  state.counters["first transfer ms"] = firstMean * 1e3;
  state.counters["refresh / first"] = refreshMean / firstMean;
  bench::PerUnit(state, "component", run.assembly.Components());
}

// n about 10, 100 and 1,000; flat (0) and nested three deep (1).
BENCHMARK(BM_AssemblyRefresh)
    ->ArgNames({"n", "nested"})
    ->ArgsProduct({{10, 100, 1000}, {0, 1}})
    ->MinTime(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
