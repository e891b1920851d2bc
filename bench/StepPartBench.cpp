// A STEP part of 1,306 faces (bench/BossPlate.h, written to the temporary
// folder first), side by side with what bounds each cost from below:
// - the module's transfer in geometry mode 0 against a bare walk of the same
//   shape as the session presents it (every face's surface and every edge's
//   curve adapted and evaluated once);
// - the transfer in modes 1 and 2 against OpenCASCADE meshing the same shape
//   at the same deflection;
// - a whole session of the session tool (read, model build, transfer, mass
//   properties, output) against OpenCASCADE's XDE reader reading the file,
//   by the wall clock (the session reads in a process of its own, whose
//   time this process's CPU time would leave out);
// - the part's outline, as each component's fingerprint asks for it, where
//   the part lies (made once from its surfaces' boxes) and turned (bounded
//   anew, face by face).
// First: their Handle() members are also the name of an OpenCASCADE macro.
#include "sim/creo/Model.h"
#include "bench/support/PartTransfer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/BareWalk.h"
#include "bench/support/BossPlate.h"
#include "bench/support/MeshingAlone.h"
#include "bench/support/PerUnit.h"
#include "creo/Geometry.h"
#include "creo/Models.h"
#include "platform/PathMapping.h"
#include "sim/creo/GeomModel.h"
#include "sim/creo/GeomModelState.h"
#include "sim/creo/Session.h"
#include "tools/session/SessionRun.h"

namespace {

const std::string& BossPlateFile() {
  static const std::string file = [] {
    const std::string path = (std::filesystem::temp_directory_path() / "qx-bench-boss-plate.step").string();
    bench::WriteBossPlate(path);
    return path;
  }();
  return file;
}

// The part opened in a session of its own, with a host for its transfers.
struct OpenedPart {
  OpenedPart() {
    sim::Session::Reset();
    model = sim::Session::Get().Load(platform::ToWindowsPath(BossPlateFile()), PRO_MDL_PART);
    if (!model) throw std::runtime_error("the session can't open " + BossPlateFile());
    host = std::make_unique<bench::PartHost>();
    // One untimed transfer: the host's tables and the heap grow once.
    bench::PartTransfer(*host, *model).Transfer();
  }
  const sim::GeomModelState& Geometry() const { return model->Geometry().State(); }
  int Faces() const {
    int faces = 0;
    for (const ProSurfaceObject* surface : Geometry().solidSurfaces) faces += static_cast<int>(surface->faces.size());
    return faces;
  }

  sim::Model* model = nullptr;
  std::unique_ptr<bench::PartHost> host;
};

std::unique_ptr<OpenedPart>& OpenedPartSlot() {
  static std::unique_ptr<OpenedPart> part;
  return part;
}

// Opened on first use, and again after a whole session closed it.
OpenedPart& Part() {
  std::unique_ptr<OpenedPart>& part = OpenedPartSlot();
  if (!part) part = std::make_unique<OpenedPart>();
  return *part;
}

void BM_BareWalk(benchmark::State& state) {
  const sim::GeomModelState& geometry = Part().Geometry();
  for (auto _ : state) benchmark::DoNotOptimize(bench::WalkOnce(geometry));
  bench::PerUnit(state, "face", Part().Faces());
}

void BM_Transfer(benchmark::State& state) {
  OpenedPart& part = Part();
  const int mode = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<bench::PartTransfer>(*part.host, *part.model, mode);
    state.ResumeTiming();
    if (!run->Transfer()) state.SkipWithError("the transfer failed");
    state.PauseTiming();
    run.reset();
    part.host->EndTransfer();
    state.ResumeTiming();
  }
  bench::PerUnit(state, "face", part.Faces());
}

// OpenCASCADE's mesher on the part's shape at the chord height and angle
// control of the transfer's mode (1: per surface, 2: the whole part), faces
// side by side as the session meshes them.
void BM_MeshingAlone(benchmark::State& state) {
  const sim::GeomModelState& geometry = Part().Geometry();
  const int mode = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(bench::MeshAlone(geometry.solid, mode));
  bench::PerUnit(state, "face", Part().Faces());
}

void BM_Outline(benchmark::State& state) {
  const ProSolid solid = static_cast<ProMdl>(Part().model);
  const bool turned = state.range(0) != 0;
  const ProMatrix turn = {{0.6, 0.8, 0, 0}, {-0.8, 0.6, 0, 0}, {0, 0, 1, 0}, {10, 20, 30, 1}};
  for (auto _ : state) {
    ProOutline outline;
    const ProError status = turned ? ProSolidOutlineCompute(solid, turn, nullptr, 0, outline)
                                   : ProSolidOutlineGet(solid, outline);
    if (status != PRO_TK_NO_ERROR) state.SkipWithError("no outline");
    benchmark::DoNotOptimize(outline);
  }
}

class Silent : public session::SessionObserver {
 public:
  void OnProgress(unsigned int, unsigned int, const std::u16string&) override {}
  void OnWarning(const std::u16string&) override {}
  void OnError(const std::u16string&) override {}
};

void BM_WholeSession(benchmark::State& state) {
  session::SessionOptions options;
  options.model = BossPlateFile();
  options.output = (std::filesystem::temp_directory_path() / "qx-bench-boss-plate.json").string();
  options.settings.geometryMode = static_cast<int>(state.range(0));
  // The session tool starts a session of its own: the part opened for the
  // other benchmarks goes first, with its host.
  OpenedPartSlot().reset();
  Silent silent;
  for (auto _ : state) {
    const session::SessionResult result = session::RunSession(options, silent);
    if (result.hr != S_OK) state.SkipWithError("the session failed");
  }
  std::filesystem::remove(options.output);
}

void BM_ReadWithOpenCascade(benchmark::State& state) {
  for (auto _ : state)
    if (!bench::ReadWithOpenCascade(BossPlateFile())) state.SkipWithError("the file can't be read");
}

BENCHMARK(BM_BareWalk)->MinTime(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Transfer)->ArgName("mode")->Arg(0)->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshingAlone)->ArgName("mode")->Arg(1)->Arg(2)->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Transfer)->ArgName("mode")->Arg(1)->Arg(2)->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Outline)->ArgName("turned")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWithOpenCascade)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeSession)->ArgName("mode")->Arg(0)->Arg(1)->Arg(2)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
