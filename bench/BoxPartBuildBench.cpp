// The build of a part of n disjoint boxes, one feature per box whose step
// includes the box as it is, as a STEP part's bodies come from the reader:
// the feature list made, the features regenerated in order and the result
// adopted as the model's geometry; with layers 1, each box also on a layer
// of its own, as a file may put them. 1,000, 3,000 and 12,000 boxes: the
// time per solid must not grow with n.
// First: its Handle() member is also the name of an OpenCASCADE macro.
#include "sim/creo/Model.h"

#include <BRepPrimAPI_MakeBox.hxx>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/PerUnit.h"
#include "creo/Layers.h"
#include "platform/TextConversion.h"
#include "sim/creo/GeomBuild.h"
#include "sim/creo/GeomBuildState.h"
#include "sim/creo/ModelBuilder.h"
#include "sim/creo/Session.h"

namespace {

// Unit boxes in a row, a unit apart.
std::vector<TopoDS_Shape> BoxesInARow(int count) {
  std::vector<TopoDS_Shape> boxes;
  for (int i = 0; i < count; ++i) boxes.push_back(BRepPrimAPI_MakeBox(gp_Pnt(2.0 * i, 0, 0), 1, 1, 1).Shape());
  return boxes;
}

sim::GeomStep Including(const TopoDS_Shape& box) {
  return [box](sim::GeomBuild& build, const sim::GeomValueLookup&) { build.State().Include(box); };
}

sim::Model& BuildOfBoxes(const std::vector<TopoDS_Shape>& boxes, bool layers) {
  sim::ModelBuilder part = sim::ModelBuilder::Part(u"BOXES");
  for (size_t i = 0; i < boxes.size(); ++i) {
    const std::u16string number = platform::ToUtf16(std::to_string(i + 1));
    part.Feature(u"BODY" + number, sim::kFeatureProtrusion, Including(boxes[i]));
    if (layers) part.Layer(u"L" + number, PRO_LAYER_DISPLAY_SHOWN, {sim::LayerRef::Feature(u"BODY" + number)});
  }
  return part.Build();
}

void BM_BuildOfBoxes(benchmark::State& state) {
  const std::vector<TopoDS_Shape> boxes = BoxesInARow(static_cast<int>(state.range(0)));
  const bool layers = state.range(1) != 0;
  // One untimed build first: the heap grows once, which would otherwise be
  // charged to the one timed build.
  sim::Session::Reset();
  BuildOfBoxes(boxes, layers);
  for (auto _ : state) {
    state.PauseTiming();
    sim::Session::Reset();
    state.ResumeTiming();
    benchmark::DoNotOptimize(&BuildOfBoxes(boxes, layers));
  }
  sim::Session::Reset();
  bench::PerUnit(state, "solid", static_cast<double>(boxes.size()));
}

BENCHMARK(BM_BuildOfBoxes)
    ->ArgNames({"boxes", "layers"})
    ->ArgsProduct({{1000, 3000, 12000}, {0, 1}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
