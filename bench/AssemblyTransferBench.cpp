// Whole assembly transfers (GetAssembly, from the count pass to the host's
// saved output) of generated assemblies of about 10, 100 and 1,000
// components, each a small part of its own, flat and nested three deep, in
// geometry mode 0 (B-rep, mass properties, fingerprints) and 3 (no
// geometry): the time per component must not grow with n.
// First: its Handle() member is also the name of an OpenCASCADE macro.
#include "plugin/CQXPlugInObject.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <tuple>

#include "bench/support/AssemblyHost.h"
#include "bench/support/GeneratedAssembly.h"
#include "bench/support/PerUnit.h"
#include "sim/creo/Session.h"

namespace {

// One session per case, kept for the benchmark's repetitions.
struct Case {
  Case(int n, bench::AssemblyShape shape, int geometryMode) {
    sim::Session::Reset();
    assembly = bench::GenerateAssembly(n, shape);
    sim::Session::Get().Show(*assembly.root);
    host = std::make_unique<bench::AssemblyHost>(geometryMode);
  }
  bool Transfer() {
    host->ForgetEarlierTransfers();
    return host->plugIn->GetAssembly(nullptr, nullptr) == S_OK;
  }

  bench::GeneratedAssembly assembly;
  std::unique_ptr<bench::AssemblyHost> host;
};

Case& CaseFor(int n, bench::AssemblyShape shape, int mode) {
  // One case at a time: the session holds only its models.
  static std::tuple<int, bench::AssemblyShape, int> key;
  static std::unique_ptr<Case> current;
  if (!current || key != std::tuple{n, shape, mode}) {
    current.reset();
    key = {n, shape, mode};
    current = std::make_unique<Case>(n, shape, mode);
    // One untimed transfer first: the session builds each part's geometry
    // once and the heap grows once.
    current->Transfer();
  }
  return *current;
}

void BM_AssemblyTransfer(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto shape = static_cast<bench::AssemblyShape>(state.range(1));
  const int mode = static_cast<int>(state.range(2));
  Case& run = CaseFor(n, shape, mode);
  for (auto _ : state) {
    state.PauseTiming();
    run.host->ForgetEarlierTransfers();
    state.ResumeTiming();
    if (run.host->plugIn->GetAssembly(nullptr, nullptr) != S_OK) state.SkipWithError("the transfer failed");
  }
  // Every component reached the host, none more: in geometry mode 3 a
  // sub-assembly gets a host part of its own too, in mode 0 it has no
  // bodies of its own and gets none.
  const int expected = mode == 3 ? run.assembly.Components() : run.assembly.parts;
  if (run.host->SavedComponentParts() != expected) state.SkipWithError("components are missing in the output");
  state.SetLabel(bench::ShapeName(shape));
  bench::PerUnit(state, "component", run.assembly.Components());
  // Parts carry the geometry: nested, the share of parts among the
  // components grows with n.
  bench::PerUnit(state, "part", run.assembly.parts);
}

// n about 10, 100 and 1,000; flat (0) and nested three deep (1); geometry
// modes 0 and 3.
BENCHMARK(BM_AssemblyTransfer)
    ->ArgNames({"n", "nested", "mode"})
    ->ArgsProduct({{10, 100, 1000}, {0, 1}, {0, 3}})
    ->MinTime(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
