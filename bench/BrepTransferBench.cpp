// The transfer of plates with n square through holes (four faces per hole,
// the top and bottom faces with n inner loops each), for about 100, 1,000
// and 10,000 faces, in each geometry mode (0 B-rep, 1 facets per surface, 2
// facets of the whole part): the time per face must not grow with n.
// First: their Handle() members are also the name of an OpenCASCADE macro.
#include "sim/creo/Model.h"
#include "bench/support/PartTransfer.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <benchmark/benchmark.h>
#include <gp_Pln.hxx>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "sim/creo/GeomBuild.h"
#include "sim/creo/GeomBuildState.h"
#include "sim/creo/ModelBuilder.h"
#include "sim/creo/Session.h"

namespace {

constexpr double kPitch = 10;
constexpr double kHoleHalfWidth = 2;
constexpr double kThickness = 5;

// The plate in one step: its outline with every hole swept at once, so that
// building it costs no more per hole as it grows.
sim::GeomStep PlateStep(int holes) {
  return [holes](sim::GeomBuild& build, const sim::GeomValueLookup&) {
    const int perRow = std::max(1, static_cast<int>(std::ceil(std::sqrt(holes))));
    const int rows = std::max(1, (holes + perRow - 1) / perRow);
    BRepBuilderAPI_MakeFace face(gp_Pln(gp::XOY()), 0, kPitch * (perRow + 1), 0, kPitch * (rows + 1));
    for (int h = 0; h < holes; ++h) {
      const double x = kPitch * (h % perRow + 1), y = kPitch * (h / perRow + 1), d = kHoleHalfWidth;
      // Clockwise seen from above: a hole in a face whose normal is +z.
      face.Add(BRepBuilderAPI_MakePolygon(gp_Pnt(x - d, y - d, 0), gp_Pnt(x - d, y + d, 0), gp_Pnt(x + d, y + d, 0),
                                          gp_Pnt(x + d, y - d, 0), true)
                   .Wire());
    }
    build.State().Unite(BRepPrimAPI_MakePrism(face.Face(), gp_Vec(0, 0, kThickness)).Shape());
  };
}

// One session per size, kept for the benchmark's repetitions.
struct Plate {
  explicit Plate(int holes) {
    sim::Session::Reset();
    model = &sim::ModelBuilder::Part(u"PLATE").Feature(u"PLATE", sim::kFeatureProtrusion, PlateStep(holes)).Build();
    host = std::make_unique<bench::PartHost>();
  }

  sim::Model* model = nullptr;
  std::unique_ptr<bench::PartHost> host;
};

Plate& PlateWith(int holes) {
  static std::map<int, std::unique_ptr<Plate>> plates;
  std::unique_ptr<Plate>& plate = plates[holes];
  if (!plate) {
    plates.clear();
    plate = std::make_unique<Plate>(holes);
    // One untimed transfer first: the recording host's tables and the heap
    // grow once, which would otherwise be charged to the first iteration.
    bench::PartTransfer(*plate->host, *plate->model).Transfer();
  }
  return *plate;
}

void BM_BrepTransferOfAPlate(benchmark::State& state) {
  Plate& plate = PlateWith(static_cast<int>(state.range(0)));
  const int mode = static_cast<int>(state.range(1));
  // The facets of the whole part count no surfaces: 4 faces per hole and 6
  // of the plate.
  std::int64_t faces = 4 * state.range(0) + 6;
  for (auto _ : state) {
    state.PauseTiming();
    plate.host->host.Data().entities.clear();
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
