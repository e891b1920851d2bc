// Cost of the locale-aware order that maps keyed by names use, against plain
// code-unit order, and of the BSTR allocation path.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "platform/BstrCompare.h"
#include "platform/BstrHolder.h"

namespace {

std::vector<std::u16string> Names(int n) {
  std::vector<std::u16string> names;
  for (int i = 0; i < n; ++i) {
    // The first field scrambles the order, so inserts don't arrive sorted: for n = 1000, i = 1
    // gives 7919 % 1000 = 919; the second field, i itself, keeps every name distinct.
    std::string s = "Gear_Housing[" + std::to_string(i * 7919 % n) + "," + std::to_string(i) + "]";
    // Each char widens to one char16_t, which keeps these ASCII names as they are.
    names.emplace_back(s.begin(), s.end());
  }
  return names;
}

void CollatedMapInsert(benchmark::State& state) {
  const auto names = Names(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // A fresh map each pass, so every timed pass inserts all n names into an empty map.
    std::map<std::u16string, int, platform::BstrLess> map;
    for (const auto& n : names) map.emplace(n, 0);
    benchmark::DoNotOptimize(map);
  }
  // Counted per name inserted, so this rate and the code-unit map's compare directly.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(CollatedMapInsert)->Arg(1000)->Arg(10000);

void CodeUnitMapInsert(benchmark::State& state) {
  const auto names = Names(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::map<std::u16string, int> map;
    for (const auto& n : names) map.emplace(n, 0);
    benchmark::DoNotOptimize(map);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(CodeUnitMapInsert)->Arg(1000)->Arg(10000);

void BstrAllocateAndFree(benchmark::State& state) {
  for (auto _ : state) {
    // The holder is made and destroyed within each pass, so both allocation and free are timed.
    BstrHolder h(u"Material Property:STEEL");
    benchmark::DoNotOptimize(h.Get());
  }
}
BENCHMARK(BstrAllocateAndFree);

}  // namespace
