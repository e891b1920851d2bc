// What OpenCASCADE's reader takes to load a STEP file's long lists (its
// parse and the entities made of it, no transfer): files of `count` lists
// of `length` values each. Its parser walks a list to its end for each value
// it adds, so the time grows with the sum of the squares of the lists'
// lengths, not with the longest list nor with the values alone: the
// counter "ns per squared value" (the time over count x length^2) stays
// the same across lengths and counts where the squares outweigh the rest,
// and the check's kStepSlowListWork is set from it.
#include <IFSelect_ReturnStatus.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Reader.hxx>
#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>
#include <string>

#include "creo/Assemblies.h"
#include "sim/step/child/StepFileCheck.h"

namespace {

// `count` DIRECTION entities of `length` ratios each, ten to a line.
std::string ListFile(long length, long count) {
  std::string list = "(";
  for (long i = 0; i < length; ++i) list += i == 0 ? "1." : (i % 10 ? ",1." : ",\n1.");
  list += ")";
  std::string text =
      "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('','',(''),(''),'','','');\n"
      "FILE_SCHEMA(('AUTOMOTIVE_DESIGN'));\nENDSEC;\nDATA;\n";
  for (long i = 1; i <= count; ++i) text += "#" + std::to_string(i) + " = DIRECTION(''," + list + ");\n";
  return text + "ENDSEC;\nEND-ISO-10303-21;\n";
}

void ReaderListCost(benchmark::State& state) {
  const long length = state.range(0);
  const long count = state.range(1);
  const std::string text = ListFile(length, count);
  Message::DefaultMessenger()->ChangePrinters().Clear();
  STEPControl_Controller::Init();
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::istringstream stream(text);
    STEPControl_Reader reader;
    if (reader.ReadStream("lists.step", stream) != IFSelect_RetDone) state.SkipWithError("not read");
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double nanoseconds = seconds * 1e9 / static_cast<double>(state.iterations());
  const double values = static_cast<double>(count) * static_cast<double>(length);
  const double squares = values * static_cast<double>(length);
  state.counters["sum of squares"] = squares;
  state.counters["ns per squared value"] = nanoseconds / squares;
  state.counters["ns per value"] = nanoseconds / values;
  // What the check says of the same file: 1 when it names it as slow.
  state.counters["named slow"] = simstep::CheckStepText(text, PRO_MAX_ASSEMBLY_LEVEL).notices.empty() ? 0 : 1;
}
// The same sum of squares (1.6e9) in lists of 5,000 to 40,000 values, then
// longer lists and more of them (6.4e9, 8e9); and lists too short for their
// squares to count (the per-value cost alone).
BENCHMARK(ReaderListCost)
    ->Args({5000, 64})
    ->Args({10000, 16})
    ->Args({20000, 4})
    ->Args({40000, 1})
    ->Args({80000, 1})
    ->Args({40000, 4})
    ->Args({20000, 20})
    ->Args({100, 100000})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
