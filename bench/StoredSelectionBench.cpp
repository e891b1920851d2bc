// Named selections stored in a model's parameters, read as the module reads
// them: the named-selection manager's list of a part holding n stored items
// (the command's reload), and the transfer's reader of an assembly holding n
// items, each with a component path of two levels. The time per stored item
// must not grow with n.
// First: its Handle() member is also the name of an OpenCASCADE macro.
#include "plugin/CQXPlugInObject.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "bench/support/PerUnit.h"
#include "model/CPENSHelper2.h"
#include "model/StoredNamedSelections.h"
#include "model/StoredSelectionFormat.h"
#include "sim/creo/ModelBuilder.h"
#include "sim/creo/Session.h"
#include "sim/host/Recorder.h"

namespace {

using stored_selection::Decimal;

// Parts joined into one name.
template <class... Parts>
std::u16string Name(const Parts&... parts) {
  std::u16string name;
  (name += ... += parts);
  return name;
}

ProParamvalue Text(const std::u16string& text) {
  ProParamvalue value{};
  value.type = PRO_PARAM_STRING;
  text.copy(value.stringValue, text.size());
  return value;
}

// The command on a part whose parameters hold n items of n / 4 selections.
void BM_ManagerListsStoredSelections(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  sim::Session::Reset();
  simhost::Recorder host;
  sim::Model& part = sim::ModelBuilder::Part(u"PART").Build();
  for (int id = 1; id <= n; ++id)
    part.Parameters().Add(Name(u"KVNS", Decimal(id), u"_S", Decimal(id % (n / 4 + 1))), Text(Name(u"s", Decimal(id))));
  sim::Session::Get().Show(part);
  OpenNamedSelectionManager();
  CPENSHelper2* link = NamedSelectionLink();
  for (auto _ : state) {
    link->ReloadStoredSelections(1);
    benchmark::DoNotOptimize(link->StoredSelections().size());
  }
  if (link->StoredSelections().size() != static_cast<std::size_t>(n)) state.SkipWithError("not every item listed");
  bench::PerUnit(state, "item", n);
  ReleaseNamedSelectionHelper();
}
BENCHMARK(BM_ManagerListsStoredSelections)->ArgName("n")->Arg(64)->Arg(512)->Arg(4096);

// The transfer's reader on an assembly whose parameters hold n items, each
// with its two levels.
void BM_TransferReadsStoredSelections(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  sim::Session::Reset();
  simhost::Recorder host;
  sim::Model& assembly = sim::ModelBuilder::Assembly(u"TOP").Build();
  for (int id = 1; id <= n; ++id) {
    const std::u16string item = Decimal(id);
    assembly.Parameters().Add(Name(u"KVNS", item, u"_0_S"), Text(Name(u"s", item, u":PART:2:0")));
    assembly.Parameters().Add(Name(u"KVAC", item, u"_0_0_S"), sim::ParamValue::Integer(8));
    assembly.Parameters().Add(Name(u"KVAC", item, u"_1_0_S"), sim::ParamValue::Integer(12));
  }
  ComPtr<CQXPlugInObject> plugIn;
  CQXPlugInObject::Create(&plugIn);
  ProModelitem owner;
  ProMdlToModelitem(assembly.Handle(), &owner);
  for (auto _ : state) {
    plugIn->GetNamedSelections()->clear();
    ProParameterVisit(&owner, nullptr, NamedSelectionParameterVisitAction, plugIn.Get());
  }
  if (plugIn->GetNamedSelections()->size() != static_cast<std::size_t>(n)) state.SkipWithError("not every item read");
  bench::PerUnit(state, "item", n);
}
BENCHMARK(BM_TransferReadsStoredSelections)->ArgName("n")->Arg(64)->Arg(512)->Arg(4096);

}  // namespace
