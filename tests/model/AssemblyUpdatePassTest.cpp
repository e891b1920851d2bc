// The refresh of an assembly before it is read: the stored values of the
// assembly and of every component written back into the CAD models, each
// from its own stream, the regeneration, the selective update, and the
// failures of these steps.
#include <algorithm>
#include <cmath>

#include "AssemblyRefreshFixture.h"
#include "host/IOrvBSTRColl.h"
#include "model/HostObjectCreation.h"
#include "plugin/MessageKeys.h"

namespace {

using Made = simhost::PartRecord::Made;

double D0(std::u16string_view model) {
  return sim::Session::Get().FindModel(std::u16string(model), PRO_MDL_PART)->FindDimension(u"d0")->value;
}

class UpdatePassTest : public AssemblyRefreshTest {
 protected:
  // Every part's d0 stored as its first value plus the given step.
  ComPtr<IStorage> EditedInput(double step) {
    return StoredInput([&](simhost::HostInput& input) {
      const double first[] = {10, 20, 30, 40};
      for (int i = 0; i < 4; ++i) SetStoredValue(input, keys_[i].second, u"d0", first[i] + step);
    });
  }
  // The list of part names of a selective update.
  static ComPtr<IOrvBSTRColl> Selection(std::vector<std::u16string> paths) {
    ComPtr<IOrvBSTRColl> list;
    EXPECT_EQ(CreateHostObject(CLSID_OrvBSTRColl, list), S_OK);
    for (const std::u16string& path : paths) list->Add(BstrHolder(path));
    return list;
  }
  HRESULT SelectiveRefresh(IOrvBSTRColl* names, IStorage* input) {
    ClearEvents();
    return plugIn->SelectiveUpdate(nullptr, names, input);
  }
  // Cuts the stream of that part (a component key) within its last value:
  // the stream still counts it, its last byte is missing.
  static void CutWithinValues(std::vector<simhost::NamedStream>& streams, simhost::HostInput& stored,
                              std::u16string_view part) {
    simhost::PartStream valuesAlone;
    valuesAlone.values = StoredStreamOf(stored, part)->values;
    // After the values: the fingerprint flag, the block's size and the
    // reference count, each an int32.
    const std::size_t valuesEnd =
        simhost::WritePartStream(valuesAlone, simhost::ByteOrder::Little).size() - 3 * sizeof(std::int32_t);
    std::u16string name;
    for (const auto& [key, stream] : stored.names.entries)
      if (key == part) name = stream;
    for (auto& [streamName, bytes] : streams)
      if (streamName == name) bytes.resize(valuesEnd - 1);
  }
  // The host parts of that name without geometry.
  int EmptyPartsNamed(std::u16string_view name) const {
    int count = 0;
    for (const simhost::PartRecord* part : SavedParts())
      count += part->made == Made::AttachGeometry && !part->builder && part->name == name;
    return count;
  }

};

// Every part takes its values from its own stream, at every level, with
// parameters transferred or not, in a full refresh and in a selective one
// that leaves the sub-assemblies out; then the assembly is regenerated and
// the parts read with their new lengths.
TEST_F(UpdatePassTest, EachComponentTakesItsOwnStoredValuesAtEveryLevel) {
  for (const bool transferParameters : {false, true}) {
    for (const bool selective : {false, true}) {
      SCOPED_TRACE(std::string(transferParameters ? "parameters" : "no parameters") +
                   (selective ? ", selective" : ""));
      sim::Session::Reset();
      sim::Model& top = NestedTree();
      ASSERT_EQ(Transfer(top, RefreshSettings(transferParameters, false)), S_OK);
      const std::size_t regenerations = top.RegenerationFlags().size();
      ComPtr<IStorage> input = EditedInput(1);
      ASSERT_EQ(selective ? SelectiveRefresh(Selection({p4Path_}).Get(), input.Get()) : Refresh(input.Get()), S_OK);
      EXPECT_EQ(D0(u"p1"), 11);
      EXPECT_EQ(D0(u"p2"), 21);
      EXPECT_EQ(D0(u"p3"), 31);
      EXPECT_EQ(D0(u"p4"), 41);
      EXPECT_EQ(top.RegenerationFlags().size(), regenerations + 1);
      if (selective) {
        EXPECT_EQ(ReadParts(), std::vector<std::u16string>{KeyOf(u"p4")});
        for (const char16_t* model : {u"p1", u"p2", u"p3"}) EXPECT_GE(EmptyPartsNamed(KeyOf(model)), 1);
      } else {
        EXPECT_EQ(ReadParts().size(), 4u);
      }
      EXPECT_TRUE(UpdateQueue().IsEmpty());
    }
  }
}

// A selective update reads only the selected parts; every other component
// gets a host part without geometry named with its component key, with or
// without stored streams. An unselected sub-assembly's parts are still
// handled one by one.
TEST_F(UpdatePassTest, ASelectiveUpdateReadsOnlyTheSelectedParts) {
  for (const bool transferParameters : {false, true}) {
    for (const bool stored : {true, false}) {
      SCOPED_TRACE(std::string(transferParameters ? "parameters" : "no parameters") +
                   (stored ? ", stored streams" : ", no input"));
      sim::Session::Reset();
      sim::Model& top = StandardTree();
      ASSERT_EQ(Transfer(top, Settings(0, transferParameters)), S_OK);
      ComPtr<IStorage> input = stored ? StoredInput() : nullptr;
      const std::u16string p2Key = Key(u"p2", {sub_, p2_});
      ASSERT_EQ(SelectiveRefresh(Selection({ComponentPathPart(p2Key.substr(p2Key.find(u'=') + 1))}).Get(),
                                 input.Get()),
                S_OK);
      EXPECT_EQ(ReadParts(), std::vector<std::u16string>{p2Key});
      EXPECT_GE(EmptyPartsNamed(Key(u"p1", {p1_})), 1);
      EXPECT_GE(EmptyPartsNamed(Key(u"p3", {p3_})), 1);
      if (!transferParameters) {
        EXPECT_GE(EmptyPartsNamed(Key(u"sub", {sub_})), 1);
      }
      EXPECT_EQ(SmartWarnings(), 0);
    }
  }
}

// The host may answer an unselected component's part with success and no
// part, or refuse it: the update pass stays in step either way (each part
// still gets its own values), and in the transfer pass a refused part is
// read as if selected.
TEST_F(UpdatePassTest, AnUnselectedPartTheHostDoesNotMakeKeepsThePassInStep) {
  for (const bool refuse : {false, true}) {
    SCOPED_TRACE(refuse ? "refused" : "success without a part");
    sim::Session::Reset();
    sim::Model& top = NestedTree();
    ASSERT_EQ(Transfer(top, Settings(0)), S_OK);
    ComPtr<IStorage> input = EditedInput(2);
    const int next = hostFaults().Calls("HostModel::AttachGeometry") + 1;
    // The first unselected component of the update pass: p1.
    if (refuse) {
      hostFaults().FailOnce("HostModel::AttachGeometry", next);
    } else {
      hostFaults().SucceedEmptyOnce("HostModel::AttachGeometry", next);
    }
    ASSERT_EQ(SelectiveRefresh(Selection({p4Path_}).Get(), input.Get()), S_OK);
    EXPECT_EQ(D0(u"p1"), 12);
    EXPECT_EQ(D0(u"p2"), 22);
    EXPECT_EQ(D0(u"p3"), 32);
    EXPECT_EQ(D0(u"p4"), 42);
  }
  // Refused in the transfer pass: read as if selected.
  sim::Session::Reset();
  sim::Model& top = StandardTree();
  ASSERT_EQ(Transfer(top, Settings(0)), S_OK);
  int p1Attach = 0;
  // Without input there is no update pass: p1's is the first attach.
  hostFaults().FailOnce("HostModel::AttachGeometry", hostFaults().Calls("HostModel::AttachGeometry") + 1);
  ASSERT_EQ(SelectiveRefresh(Selection({u"[0]"}).Get(), nullptr), S_OK);
  for (const std::u16string& name : ReadParts()) p1Attach += name == Key(u"p1", {p1_});
  EXPECT_EQ(p1Attach, 1);
}

// A component whose stored values name something its model lacks, or whose
// stream ends within its values, is noted and read again although it is
// unchanged; the host hears why, the pass goes on, and the next
// component's values are written.
TEST_F(UpdatePassTest, AComponentWhoseValuesCannotBeWrittenIsReadAgain) {
  for (const bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "a stream that ends within its values" : "a name its model lacks");
    sim::Session::Reset();
    sim::Model& top = NestedTree();
    ASSERT_EQ(Transfer(top, Smart()), S_OK);
    simhost::HostInput stored = simhost::InputFrom(host.Data(), host.Data().saves.back().model);
    SetStoredValue(stored, KeyOf(u"p1"), cut ? u"d0" : u"NO_SUCH_NAME", 11);
    SetStoredValue(stored, KeyOf(u"p2"), u"d0", 25);
    std::vector<simhost::NamedStream> streams = simhost::InputStreams(stored, simhost::ByteOrder::Little);
    if (cut) CutWithinValues(streams, stored, KeyOf(u"p1"));
    ASSERT_EQ(Refresh(simhost::MakeHostStorage(streams).Get()), S_OK);
    EXPECT_EQ(D0(u"p1"), 10) << "a value the stream holds in part is not written";
    EXPECT_EQ(D0(u"p2"), 25);
    std::vector<std::u16string> read = ReadParts();
    std::sort(read.begin(), read.end());
    std::vector<std::u16string> expected = {KeyOf(u"p1"), KeyOf(u"p2")};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(read, expected);
    EXPECT_EQ(ReusedParts().size(), 2u);
    EXPECT_EQ(Events(simhost::EventRecord::Type::Error),
              std::vector<std::string>{"error " + platform::ToUtf8(keys::kParameterUpdate)});
  }
}

// The driver's refresh: the "Assembly" stream's values, no regeneration
// when nothing changed, a refresh without an "Assembly" stream, a missing
// component warned of in every pass that meets it.
TEST_F(UpdatePassTest, TheAssemblysOwnValuesAndTheRegeneration) {
  DimensionedBox(u"p1", 10);
  sim::Model& top = sim::ModelBuilder::Assembly(u"top")
                        .Component(u"p1", PRO_MDL_PART)
                        .Component(u"ghost", PRO_MDL_PART)
                        .Parameter(u"WIDTH", 3.0)
                        .Build();
  ASSERT_EQ(Transfer(top, RefreshSettings(true, false)), S_OK);
  const std::size_t regenerations = top.RegenerationFlags().size();
  ASSERT_EQ(Refresh(StoredInput().Get()), S_OK);
  EXPECT_EQ(top.RegenerationFlags().size(), regenerations) << "nothing changed";
  const std::string skip = platform::ToUtf8(Text(keys::kSkipPart));
  const std::vector<std::string> warnings = Events(simhost::EventRecord::Type::Warning);
  EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                          [&](const std::string& line) {
                            return line.rfind("warning ghost", 0) == 0 && line.find(skip) != std::string::npos;
                          }),
            4)
      << "the count pass, the update pass, the second count and the transfer pass";

  ASSERT_EQ(Refresh(StoredInput([](simhost::HostInput& input) {
                      ASSERT_FALSE(input.assembly.values.empty()) << "the host holds WIDTH";
                      for (simhost::ValueEntry& value : input.assembly.values)
                        if (value.name == u"WIDTH") value.value = 7;
                    }).Get()),
            S_OK);
  const sim::Parameter* width = top.Parameters().Find(u"WIDTH");
  ASSERT_NE(width, nullptr);
  EXPECT_EQ(width->value.doubleValue, 7);
  EXPECT_EQ(top.RegenerationFlags().size(), regenerations + 1);

  // No "Assembly" stream: the components' values are still written.
  simhost::HostInput stored = simhost::InputFrom(host.Data(), host.Data().saves.back().model);
  SetStoredValue(stored, Key(u"p1", {top.FindFeature(u"p1")->id}), u"d0", 13);
  std::vector<simhost::NamedStream> streams = simhost::InputStreams(stored, simhost::ByteOrder::Little);
  streams.erase(std::remove_if(streams.begin(), streams.end(),
                               [](const simhost::NamedStream& stream) { return stream.first == u"Assembly"; }),
                streams.end());
  ASSERT_EQ(Refresh(simhost::MakeHostStorage(streams).Get()), S_OK);
  EXPECT_EQ(D0(u"p1"), 13);
  EXPECT_EQ(top.RegenerationFlags().size(), regenerations + 2);
}

// The failures of the refresh step end the transfer with nothing saved, the
// host model reset and the queues empty; unattached features are a warning
// only; a cancel during the update pass ends it as a cancel.
TEST_F(UpdatePassTest, FailuresOfTheRefreshEndTheTransfer) {
  const struct {
    const char* name;
    HRESULT result;
    std::vector<ProError> regeneration;  // the root's scripted regeneration
    bool assemblyVersion2 = false;
    bool unknownAssemblyValue = false;
    bool failNameGet = false;
    bool cancel = false;
    const char16_t* error = nullptr;
    bool assemblyCut = false;  // the "Assembly" stream ends within its last value
  } cases[] = {
      {"version 2 assembly stream", E_FAIL, {}, true, false, false, false, u"PI_ERR_REFR_VER"},
      {"assembly value the root lacks", E_FAIL, {}, false, true, false, false, u"PI_ERR_FAIL_PARAM_UPDATE"},
      {"assembly stream that ends within its values", E_FAIL, {}, false, false, false, false,
       u"PI_ERR_FAIL_PARAM_UPDATE", true},
      {"update pass stops", E_FAIL, {}, false, false, true},
      {"regeneration fails", E_FAIL, {PRO_TK_GENERAL_ERROR}, false, false, false, false, u"PI_ERR_REGEN"},
      {"regenerate again three times", E_FAIL, {PRO_TK_REGEN_AGAIN, PRO_TK_REGEN_AGAIN, PRO_TK_REGEN_AGAIN}, false,
       false, false, false, u"PI_ERR_REGEN"},
      {"unattached features", S_OK, {PRO_TK_UNATTACHED_FEATS}},
      {"cancel in the update pass", E_ABORT, {}, false, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Session::Reset();
    sim::Model& top = NestedTree();
    top.Parameters().Add(u"WIDTH", sim::ParamValue::Double(3));
    ASSERT_EQ(Transfer(top, Settings(0)), S_OK);
    simhost::HostInput stored = simhost::InputFrom(host.Data(), host.Data().saves.back().model);
    SetStoredValue(stored, KeyOf(u"p3"), u"d0", 33);
    if (c.assemblyVersion2) stored.assembly.version = 2;
    if (c.unknownAssemblyValue) stored.assembly.values.push_back({0, u"NO_SUCH_NAME", 1});
    if (c.assemblyCut) stored.assembly.values.push_back({0, u"WIDTH", 7});
    std::vector<simhost::NamedStream> streams = simhost::InputStreams(stored, simhost::ByteOrder::Little);
    // Nothing follows the values of the "Assembly" stream: without its last
    // byte, its last value is there in part.
    for (auto& [name, bytes] : streams)
      if (c.assemblyCut && name == u"Assembly") bytes.pop_back();
    ComPtr<IStorage> input = simhost::MakeHostStorage(streams);
    top.ScriptRegeneration(c.regeneration);
    if (c.failNameGet) creoFaults().FailOnce("ProAsmcompMdlNameGet", PRO_TK_GENERAL_ERROR);
    if (c.cancel) {
      hostFaults().OnCall("HostModel::AttachGeometry", hostFaults().Calls("HostModel::AttachGeometry") + 1,
                          [&] { plugIn->Cancel(); });
    }
    const std::size_t saves = host.Data().saves.size();
    const HRESULT hr = c.cancel ? SelectiveRefresh(Selection({p4Path_}).Get(), input.Get()) : Refresh(input.Get());
    creoFaults().Clear();
    EXPECT_EQ(hr, c.result);
    EXPECT_EQ(host.Data().saves.size(), saves + (c.result == S_OK ? 1 : 0));
    if (c.error) {
      const std::vector<std::string> errors = Events(simhost::EventRecord::Type::Error);
      EXPECT_NE(std::find(errors.begin(), errors.end(), "error " + platform::ToUtf8(c.error)), errors.end());
    }
    if (c.regeneration == std::vector<ProError>{PRO_TK_UNATTACHED_FEATS}) {
      const std::string warning = "warning " + platform::ToUtf8(Text(keys::kRegenUnattached));
      const std::vector<std::string> warnings = Events(simhost::EventRecord::Type::Warning);
      EXPECT_NE(std::find(warnings.begin(), warnings.end(), warning), warnings.end());
    }
    EXPECT_EQ(top.Parameters().Find(u"WIDTH")->value.doubleValue, 3);
    EXPECT_TRUE(ComponentQueue().IsEmpty());
    EXPECT_TRUE(UpdateQueue().IsEmpty());
  }
}

}  // namespace
