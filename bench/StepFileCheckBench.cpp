// The check a STEP file passes before the session's reader sees it, on
// generated files of about 10,000, 100,000 and 1,000,000 entities: its time
// per entity stays the same as the file grows (the check is linear), and
// it is set beside OpenCASCADE's reader loading the same text. A file of geometry
// the way writers put it: points and directions, placements, lines,
// vectors, edges and loops referring to them, and an assembly two levels
// deep over many parts. On a file of about 100 MB, the most memory the
// check holds at once beside the text, as a share of the text's size.
#include <IFSelect_ReturnStatus.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Reader.hxx>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>

#include "bench/support/PerUnit.h"
#include "creo/Assemblies.h"
#include "sim/step/child/StepFileCheck.h"

namespace {

// What this program holds on the heap now, and the most since the last reset.
std::atomic<std::size_t> heapHeld{0};
std::atomic<std::size_t> heapPeak{0};

void NoteAllocated(void* block) {
  const std::size_t held = heapHeld += malloc_usable_size(block);
  std::size_t peak = heapPeak.load();
  while (held > peak && !heapPeak.compare_exchange_weak(peak, held)) {
  }
}

}  // namespace

void* operator new(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  NoteAllocated(block);
  return block;
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* block) noexcept {
  if (block == nullptr) return;
  heapHeld -= malloc_usable_size(block);
  std::free(block);
}
void operator delete[](void* block) noexcept { operator delete(block); }
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
void operator delete[](void* block, std::size_t) noexcept { operator delete(block); }

namespace {

// About `entities` entities, in groups of 12 that refer to one another.
std::string GeneratedFile(long entities) {
  std::string text =
      "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('','',(''),(''),'','','');\n"
      "FILE_SCHEMA(('AUTOMOTIVE_DESIGN'));\nENDSEC;\nDATA;\n"
      "#1 = APPLICATION_CONTEXT('');\n#2 = PRODUCT_CONTEXT('',#1,'mechanical');\n"
      "#3 = PRODUCT_DEFINITION_CONTEXT('part definition',#1,'design');\n"
      "#4 = PRODUCT('TOP','TOP','',(#2));\n#5 = PRODUCT_DEFINITION_FORMATION('','',#4);\n"
      "#6 = PRODUCT_DEFINITION('design','',#5,#3);\n";
  for (long group = 0; group < entities / 12; ++group) {
    const long b = 10 + group * 12;
    const auto n = [&](long k) { return "#" + std::to_string(b + k); };
    text += n(0) + " = CARTESIAN_POINT('',(" + std::to_string(group) + ".,1.5,-2.25E-01));\n";
    text += n(1) + " = DIRECTION('',(0.,0.,1.));\n";
    text += n(2) + " = DIRECTION('',(1.,0.,0.));\n";
    text += n(3) + " = AXIS2_PLACEMENT_3D(''," + n(0) + "," + n(1) + "," + n(2) + ");\n";
    text += n(4) + " = VECTOR(''," + n(2) + ",1.);\n";
    text += n(5) + " = LINE(''," + n(0) + "," + n(4) + ");\n";
    text += n(6) + " = VERTEX_POINT(''," + n(0) + ");\n";
    text += n(7) + " = EDGE_CURVE(''," + n(6) + "," + n(6) + "," + n(5) + ",.T.);\n";
    text += n(8) + " = ORIENTED_EDGE('',*,*," + n(7) + ",.F.);\n";
    text += n(9) + " = EDGE_LOOP('',(" + n(8) + "," + n(8) + "));\n";
    // A part in each group, used by a sub-assembly of its own in the top.
    text += n(10) + " = PRODUCT_DEFINITION('design','',#5,#3);\n";
    text += n(11) + " = NEXT_ASSEMBLY_USAGE_OCCURRENCE('" + std::to_string(group) + "','','',#6," + n(10) + ",$);\n";
  }
  return text + "ENDSEC;\nEND-ISO-10303-21;\n";
}

void StepFileCheck(benchmark::State& state) {
  const std::string text = GeneratedFile(state.range(0));
  for (auto _ : state) {
    const simstep::StepFileCheck check = simstep::CheckStepText(text, PRO_MAX_ASSEMBLY_LEVEL);
    if (!check.problem.empty()) state.SkipWithError(check.problem.c_str());
    benchmark::DoNotOptimize(check);
  }
  bench::PerUnit(state, "entity", static_cast<double>(state.range(0)));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(StepFileCheck)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The check's own memory at its peak (its records, index and walks; the
// text is the caller's), per byte of the text.
void StepFileCheckMemory(benchmark::State& state) {
  const std::string text = GeneratedFile(state.range(0));
  std::size_t peak = 0;
  for (auto _ : state) {
    const std::size_t before = heapHeld.load();
    heapPeak = before;
    const simstep::StepFileCheck check = simstep::CheckStepText(text, PRO_MAX_ASSEMBLY_LEVEL);
    if (!check.problem.empty()) state.SkipWithError(check.problem.c_str());
    peak = heapPeak.load() - before;
  }
  state.counters["text MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["peak MB"] = static_cast<double>(peak) / 1e6;
  state.counters["peak / text"] = static_cast<double>(peak) / static_cast<double>(text.size());
  bench::PerUnit(state, "entity", static_cast<double>(state.range(0)));
}
BENCHMARK(StepFileCheckMemory)->Arg(2100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// What the check is set against: OpenCASCADE's reader loading the same
// text into its model (no transfer), as the session does next.
void ReaderLoad(benchmark::State& state) {
  const std::string text = GeneratedFile(state.range(0));
  Message::DefaultMessenger()->ChangePrinters().Clear();
  STEPControl_Controller::Init();
  for (auto _ : state) {
    std::istringstream stream(text);
    STEPControl_Reader reader;
    if (reader.ReadStream("generated.step", stream) != IFSelect_RetDone) state.SkipWithError("not read");
  }
  bench::PerUnit(state, "entity", static_cast<double>(state.range(0)));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(ReaderLoad)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
