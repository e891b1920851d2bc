// The transfer of plates with n square through holes (four faces per hole,
// the top and bottom faces with n inner loops each), for about 100, 1,000
// and 10,000 faces, in each geometry mode (0 B-rep, 1 facets per surface, 2
// facets of the whole part): the time per face must not grow with n. Beside
// them, OpenCASCADE meshing each plate alone at the facet modes' chord height
// and angle control, faces side by side as the session does, the floor of
// modes 1 and 2 at each size, and a bare walk of each plate's faces and
// edges, the floor of mode 0. Times are wall times: the meshing runs on
// several threads. Last, the quilt step after plates of those sizes.
// First: their Handle() members are also the name of an OpenCASCADE macro.
#include "sim/creo/Model.h"
#include "bench/support/PartTransfer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/support/BareWalk.h"
#include "bench/support/HolePlate.h"
#include "bench/support/MeshingAlone.h"
#include "bench/support/PerUnit.h"
#include "sim/creo/GeomModel.h"
#include "sim/creo/GeomModelState.h"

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
  bench::PerUnit(state, "face", static_cast<double>(faces));
}

// 4 faces per hole and 6 of the plate: about 100, 1,000 and 10,000 faces, in
// geometry modes 0, 1 and 2.
BENCHMARK(BM_BrepTransferOfAPlate)
    ->ArgNames({"holes", "mode"})
    ->ArgsProduct({{24, 249, 2499}, {0, 1, 2}})
    ->MinTime(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_PlateMeshingAlone(benchmark::State& state) {
  const sim::GeomModelState& geometry = bench::HolePlateWith(static_cast<int>(state.range(0))).model->Geometry().State();
  const int mode = static_cast<int>(state.range(1));
  for (auto _ : state) benchmark::DoNotOptimize(bench::MeshAlone(geometry.solid, mode));
  const std::int64_t faces = 4 * state.range(0) + 6;
  bench::PerUnit(state, "face", static_cast<double>(faces));
}

BENCHMARK(BM_PlateMeshingAlone)
    ->ArgNames({"holes", "mode"})
    ->ArgsProduct({{24, 249, 2499}, {1, 2}})
    ->MinTime(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_PlateBareWalk(benchmark::State& state) {
  const sim::GeomModelState& geometry = bench::HolePlateWith(static_cast<int>(state.range(0))).model->Geometry().State();
  for (auto _ : state) benchmark::DoNotOptimize(bench::WalkOnce(geometry));
  const std::int64_t faces = 4 * state.range(0) + 6;
  bench::PerUnit(state, "face", static_cast<double>(faces));
}

BENCHMARK(BM_PlateBareWalk)->ArgName("holes")->Arg(24)->Arg(249)->Arg(2499)->MinTime(1)->Unit(benchmark::kMillisecond);

// The quilt step of a plate carrying 1,000 one-face sheets, after its solid
// step (untimed) as the transfer runs them: the time per quilt must not grow
// with the solid sent before it, for 0, about 1,000 and about 10,000 faces.
void BM_QuiltsAfterASolid(benchmark::State& state) {
  const int sheets = static_cast<int>(state.range(1));
  bench::HolePlate& plate = bench::HolePlateWith(static_cast<int>(state.range(0)), sheets);
  for (auto _ : state) {
    state.PauseTiming();
    plate.host->EndTransfer();
    auto run = std::make_unique<bench::PartTransfer>(*plate.host, *plate.model);
    // The progress of both steps is taken against every surface.
    run->collector.surfaceCount = 4.0 * static_cast<double>(state.range(0)) + 6 + sheets;
    if (FAILED(run->collector.TransferSingleBody(run->builder.Get()))) state.SkipWithError("the solid failed");
    state.ResumeTiming();
    if (run->collector.TransferQuilts(run->builder.Get()) != S_OK) state.SkipWithError("the quilts failed");
    state.PauseTiming();
    if (run->collector.GetBodyList1()->size() != static_cast<std::size_t>(sheets))
      state.SkipWithError("a sheet is missing");
    run.reset();
    state.ResumeTiming();
  }
  bench::PerUnit(state, "quilt", sheets);
}

BENCHMARK(BM_QuiltsAfterASolid)
    ->ArgNames({"holes", "sheets"})
    ->ArgsProduct({{0, 249, 2499}, {1000}})
    ->MinTime(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
