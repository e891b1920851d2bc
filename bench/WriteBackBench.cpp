// The refresh write-back of a part with n driving dimensions: the host hands
// back a stream with one value per dimension, each named by the dimension's
// symbol, and the transfer context writes them into the model. Unchanged
// values are looked up and compared only; changed ones are also written
// (each iteration alternates between two sets of values). The time per
// entry must not grow with n.
// First: its Handle() member is also the name of an OpenCASCADE macro.
#include "plugin/CQXPlugInObject.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/PartTransfer.h"
#include "bench/support/PerUnit.h"
#include "platform/Stream.h"
#include "platform/TextConversion.h"
#include "sim/creo/ModelBuilder.h"
#include "sim/creo/Session.h"

namespace {

// The part stream whose entries give each dimension its value plus step.
ComPtr<IStream> ValuesOf(sim::Model& part, double step) {
  simhost::PartStream stream;
  for (const sim::Dimension& d : part.Dimensions())
    stream.values.push_back({0, d.symbol, d.value + step});
  ComPtr<IStream> bytes;
  platform::CreateMemoryStream(simhost::WritePartStream(stream, simhost::ByteOrder::Little), bytes.Put());
  return bytes;
}

void BM_WriteBack(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool changed = state.range(1) != 0;
  sim::Session::Reset();
  bench::PartHost host;
  sim::ModelBuilder builder = sim::ModelBuilder::Part(u"dimensioned");
  builder.Feature(u"BASE", sim::kFeatureProtrusion);
  for (int i = 0; i < n; ++i) builder.Dimension(u"D" + platform::ToUtf16(std::to_string(i)), 1 + i);
  sim::Model& part = builder.Build();
  ComPtr<IStream> streams[2] = {ValuesOf(part, 0), ValuesOf(part, changed ? 1 : 0)};

  PartDataCollector collector;
  collector.SetupPart(part.Handle(), PRO_MDL_PART, u"dimensioned", host.plugIn.Get(), host.plugIn->GetHostModel(), 0,
                      0, u"");
  int round = 0;
  for (auto _ : state) {
    IStream* stream = streams[++round % 2].Get();
    stream->Seek(platform::MakeLargeInteger(0), STREAM_SEEK_SET, nullptr);
    int wrote = 0;
    if (collector.ApplyParameterUpdate(BstrHolder(u"S1"), stream, &wrote) != S_OK || wrote != (changed ? 1 : 0)) {
      state.SkipWithError("the values were not written as stored");
      break;
    }
  }
  bench::PerUnit(state, "value", n);
}
BENCHMARK(BM_WriteBack)->ArgNames({"n", "changed"})->ArgsProduct({{250, 1000, 4000}, {0, 1}});

}  // namespace
