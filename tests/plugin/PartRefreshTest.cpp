// A refresh of one part: the values the host kept are written into the model
// (dimensions first, then the model's own parameters) and the part is
// regenerated only when a value changed; what the model refuses, and streams
// the host wrote wrongly, end the transfer with the error the host hears.
#include <cmath>
#include <limits>

#include "PlugInFixture.h"
#include "StreamBytes.h"
#include "sim/creo/FeatureSolid.h"
#include "transfer/PartDataCollector.h"

namespace {

using simhost::ByteOrder;
using simhost::ValueEntry;

// Builds a part stream with part id 7 and the given value entries in the given byte order; a
// version other than kStreamVersion, as the tests' 2, makes a stream the refresh refuses.
Bytes PartStreamOf(std::vector<ValueEntry> values, ByteOrder order, std::int32_t version = simhost::kStreamVersion) {
  simhost::PartStream stream;
  stream.version = version;
  stream.partId = 7;
  stream.values = std::move(values);
  return simhost::WritePartStream(stream, order);
}

// What the model holds after a refresh.
struct Values {
  // The defaults are what the built part holds after Restore, so a case names only the fields it
  // changes. d3 is driven as d1 * 2, so writing d1 = 25 also makes d3 50. width is the WIDTH
  // dimension and widthParameter the WIDTH parameter of the same name.
  double d0 = 10, d1 = 20, d3 = 40, len = 2.5, width = 3, widthParameter = 4;
  int count = 5;
  bool operator==(const Values&) const = default;
};

// Lets gtest print both sides of a failing EXPECT_EQ on Values by name, rather than as raw bytes.
void PrintTo(const Values& v, std::ostream* os) {
  *os << "d0 " << v.d0 << " d1 " << v.d1 << " d3 " << v.d3 << " LEN " << v.len << " WIDTH " << v.width << "/"
      << v.widthParameter << " COUNT " << v.count;
}

// The part gives each case a target: d3 is driven by a relation, WIDTH is both a dimension and a
// parameter, and FEATP is a feature's parameter. NAME holds text, FLAG is a boolean and FIXED is
// locked.
class PartRefreshTest : public PlugInTest {
 protected:
  void SetUp() override {
    PlugInTest::SetUp();
    part_ = &sim::ModelBuilder::Part(u"bracket")
                 .Feature(u"BASE", sim::kFeatureProtrusion, sim::FeatureBox({{0, 0, 0}, "d0", "d1", "d2"}))
                 .Dimension(u"d0", 10)
                 .Dimension(u"d1", 20)
                 .Dimension(u"d2", 5)
                 .Dimension(u"d3", 40, {.relation = [](const sim::ValueLookup& value) { return value("d1") * 2; }})
                 .Dimension(u"WIDTH", 3)
                 .FeatureParameter(u"FEATP", sim::ParamValue::Double(1))
                 .Parameter(u"LEN", 2.5)
                 .Parameter(u"COUNT", 5)
                 .Parameter(u"NAME", u"A-1")
                 .Parameter(u"FLAG", sim::ParamValue::Boolean(true))
                 .Parameter(u"FIXED", 3.5, {.locked = true})
                 .Parameter(u"WIDTH", 4.0)
                 .Build();
    // The part is shown before Initialize, and the events Initialize raises are cleared so that no
    // expectation sees them.
    session().Show(*part_);
    ASSERT_EQ(Initialize(), S_OK);
    ClearEvents();
  }

  // GetAssembly with the part's stream in the host's storage.
  HRESULT Refresh(const Bytes& stream, ByteOrder order) {
    // The part name "bracket" is mapped to the stream name "S1", and "S1" to the given bytes.
    ComPtr<IStorage> input = InputStorage({{u"bracket", u"S1"}}, {{u"S1", stream}}, order);
    // The flag count is taken here, after any Restore, so Regenerations() counts only what this
    // transfer caused and not Restore's own regeneration.
    regenerations_ = part_->RegenerationFlags().size();
    // Messages and events are cleared so CreoMessages() and Events() hold only this transfer's.
    session().Messages().clear();
    ClearEvents();
    return TransferCurrent(input.Get());
  }
  std::size_t Regenerations() const { return part_->RegenerationFlags().size() - regenerations_; }

  // The transfer context's answer to the stream, on the same model.
  HRESULT Apply(const Bytes& bytes, int& changed) {
    // A new collector on the same model handle calls ApplyParameterUpdate directly. This shows the
    // step's own answer (E_INVALIDARG or E_FAIL) and the changed flag, where Refresh reports only
    // S_OK or E_FAIL.
    PartDataCollector collector;
    collector.SetupPart(part_->Handle(), PRO_MDL_PART, u"bracket", plugIn.Get(), plugIn->GetHostModel(), 3, 0, u"");
    ComPtr<IStream> stream = StreamOf(bytes);
    return collector.ApplyParameterUpdate(BstrHolder(u"S1"), stream.Get(), &changed);
  }

  // Reads each value back from the model. WIDTH is read twice, once from the dimension list and
  // once from the parameters, so the test can tell which of the two a write reached.
  Values Held() {
    Values v;
    v.d0 = part_->FindDimension(u"d0")->value;
    v.d1 = part_->FindDimension(u"d1")->value;
    v.d3 = part_->FindDimension(u"d3")->value;
    v.width = part_->FindDimension(u"WIDTH")->value;
    v.len = part_->Parameters().Find(u"LEN")->value.doubleValue;
    v.widthParameter = part_->Parameters().Find(u"WIDTH")->value.doubleValue;
    v.count = part_->Parameters().Find(u"COUNT")->value.intValue;
    return v;
  }
  // Undoes whatever a case wrote. d3 is not set here because regeneration recomputes it from d1 =
  // 20 as 40. Touch lets Regenerate run. A failing ASSERT here returns only from Restore, not from
  // the test.
  void Restore() {
    part_->FindDimension(u"d0")->value = 10;
    part_->FindDimension(u"d1")->value = 20;
    part_->FindDimension(u"WIDTH")->value = 3;
    part_->Parameters().Find(u"LEN")->value = sim::ParamValue::Double(2.5);
    part_->Parameters().Find(u"WIDTH")->value = sim::ParamValue::Double(4);
    part_->Parameters().Find(u"COUNT")->value = sim::ParamValue::Integer(5);
    part_->Touch();
    ASSERT_EQ(part_->Regenerate(), PRO_TK_NO_ERROR);
  }

  sim::Model* part_ = nullptr;
  std::size_t regenerations_ = 0;
};

// The first error event of every failed parameter update.
const std::string kParameterUpdateFailed = "error PI_ERR_FAIL_PARAM_UPDATE";

TEST_F(PartRefreshTest, ValuesAreWrittenByNameAndTheModelRegeneratesOnlyWhenOneChanged) {
  // COUNT's truncation warning is the name followed by the text of the Pro_Err_Truncate resource.
  const std::string truncated = "warning COUNT: " + platform::ToUtf8(Text(u"Pro_Err_Truncate"));
  const std::vector<std::string> truncationMessages = {"KVVER18_2 Truncation to integer first line %0w COUNT",
                                                       "KVVER18_2 Truncation to integer second line"};
  struct Case {
    const char* name;
    std::vector<ValueEntry> entries;
    Values held;
    std::size_t regenerations;
    std::vector<std::string> warnings;
    std::vector<std::string> creoMessages;
  };
  // "D0" reaching d0 shows names compare upper-cased. An entry equal to the held value causes no
  // regeneration. d3 keeps 40 because it is driven. "width" writes the dimension while the
  // parameter stays 4. 7.6 becomes 7 and -2.7 becomes -2, each with a warning. 5.0000001 is within
  // 1e-6 of 5, so no warning is raised, yet the write still counts as a change and regenerates.
  const Case cases[] = {
      {"a dimension named in lower case", {{0, u"D0", 12}}, {.d0 = 12, .d3 = 40}, 1, {}, {}},
      {"names compare upper-cased", {{0, u"d1", 25}, {0, u"len", 7.5}}, {.d1 = 25, .d3 = 50, .len = 7.5}, 1, {}, {}},
      {"an unchanged value", {{0, u"d0", 10}, {0, u"LEN", 2.5}}, {}, 0, {}, {}},
      {"a relation-driven dimension is not written", {{0, u"d3", 99}}, {}, 0, {}, {}},
      {"a dimension before a parameter of one name", {{0, u"width", 9}}, {.width = 9}, 1, {}, {}},
      {"an integer takes the truncated value", {{0, u"COUNT", 7.6}}, {.count = 7}, 1, {truncated},
       truncationMessages},
      {"truncation is toward zero", {{0, u"COUNT", -2.7}}, {.count = -2}, 1, {truncated}, truncationMessages},
      {"a fraction within 1e-6 writes the integer again", {{0, u"COUNT", 5.0000001}}, {}, 1, {}, {}},
  };
  for (ByteOrder order : kOrders) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + OrderName(order));
      // Each case starts from the defaults, so no case sees another's writes.
      Restore();
      EXPECT_EQ(Refresh(PartStreamOf(c.entries, order), order), S_OK);
      EXPECT_EQ(Held(), c.held);
      EXPECT_EQ(Regenerations(), c.regenerations);
      EXPECT_EQ(Events(simhost::EventRecord::Type::Warning), c.warnings);
      EXPECT_TRUE(Events(simhost::EventRecord::Type::Error).empty());
      EXPECT_EQ(CreoMessages(), c.creoMessages);
    }
  }
}

TEST_F(PartRefreshTest, WhatTheModelCannotTakeEndsTheTransferWithEarlierEntriesKept) {
  const double kNan = std::numeric_limits<double>::quiet_NaN();
  const double kInf = std::numeric_limits<double>::infinity();
  // 300 units, longer than any name the model can hold.
  const std::u16string longName(300, u'D');
  struct Case {
    const char* name;
    std::vector<ValueEntry> entries;
    HRESULT step;  // the transfer context's answer
    Values held;
  };
  // A failing entry stops the entries after it: d0 = 12 stays written but LEN after NOSUCH is not.
  // Parameter-side refusals and integer values outside int32 (1e12, and -3e9, below -2^31) answer
  // E_INVALIDARG. A non-finite dimension value answers E_FAIL.
  const Case cases[] = {
      {"a name the model lacks, second of three",
       {{0, u"d0", 12}, {0, u"NOSUCH", 1}, {0, u"LEN", 7.5}},
       E_INVALIDARG,
       {.d0 = 12}},
      {"a name longer than any the model can hold", {{0, u"d0", 12}, {0, longName, 1}}, E_INVALIDARG, {.d0 = 12}},
      {"a feature's parameter", {{0, u"FEATP", 2}}, E_INVALIDARG, {}},
      {"a text parameter", {{0, u"NAME", 2}}, E_INVALIDARG, {}},
      {"a boolean parameter", {{0, u"FLAG", 0}}, E_INVALIDARG, {}},
      {"a locked parameter", {{0, u"FIXED", 2}}, E_INVALIDARG, {}},
      {"NaN for an integer", {{0, u"COUNT", kNan}}, E_INVALIDARG, {}},
      {"infinity for an integer", {{0, u"COUNT", kInf}}, E_INVALIDARG, {}},
      {"beyond the integer range", {{0, u"COUNT", 1e12}}, E_INVALIDARG, {}},
      {"below the integer range", {{0, u"COUNT", -3e9}}, E_INVALIDARG, {}},
      {"NaN for a real parameter", {{0, u"LEN", kNan}}, E_INVALIDARG, {}},
      {"NaN for a dimension", {{0, u"d0", kNan}}, E_FAIL, {}},
      {"infinity for a dimension", {{0, u"d0", -kInf}}, E_FAIL, {}},
  };
  for (ByteOrder order : kOrders) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + OrderName(order));
      Restore();
      const Bytes stream = PartStreamOf(c.entries, order);
      // The transfer fails even where an earlier entry was written. The part is not regenerated
      // and nothing is saved.
      EXPECT_EQ(Refresh(stream, order), E_FAIL);
      EXPECT_EQ(Held(), c.held);
      EXPECT_EQ(Regenerations(), 0u);
      EXPECT_EQ(Events(simhost::EventRecord::Type::Error).at(0), kParameterUpdateFailed);
      EXPECT_EQ(host.Data().saves.size(), 0u);
      // The refresh may have written earlier entries, so the model is restored before the same
      // stream goes to Apply. changed stays 0 on a failing step even when an entry before the
      // failure was written.
      Restore();
      int changed = 0;
      EXPECT_EQ(Apply(stream, changed), c.step);
      EXPECT_EQ(changed, 0);
    }
  }
}
// FailOnce makes the named call to the CAD program fail once. Each case runs through both a whole
// transfer and the bare step.
TEST_F(PartRefreshTest, RefusalsOfTheCadProgramReachTheHost) {
  struct Case {
    const char* call;
    std::vector<ValueEntry> entries;
    HRESULT step;
    Values held;
  };
  const Case cases[] = {
      {"ProDimensionValueSet", {{0, u"d0", 12}}, E_FAIL, {}},
      // A dimension whose drive can't be read counts as not driven.
      {"ProDimensionIsReldriven", {{0, u"d0", 12}}, S_OK, {.d0 = 12}},
      // One whose value can't be read is not written.
      {"ProDimensionValueGet", {{0, u"d0", 12}}, E_FAIL, {}},
      {"ProMdlToModelitem", {{0, u"LEN", 7.5}}, E_INVALIDARG, {}},
      {"ProParameterVisit", {{0, u"LEN", 7.5}}, E_INVALIDARG, {}},
      {"ProParameterValueGet", {{0, u"LEN", 7.5}}, E_INVALIDARG, {}},
      {"TkParamValueTypeGet", {{0, u"LEN", 7.5}}, E_INVALIDARG, {}},
      {"TkParamValueGet", {{0, u"COUNT", 7}}, E_INVALIDARG, {}},
      {"TkParamValueSet", {{0, u"COUNT", 7}}, E_INVALIDARG, {}},
      {"ProParameterValueSet", {{0, u"LEN", 7.5}}, E_INVALIDARG, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    Restore();
    const Bytes stream = PartStreamOf(c.entries, ByteOrder::Little);
    creoFaults().FailOnce(c.call, PRO_TK_GENERAL_ERROR);
    // Any failing step ends the whole transfer with E_FAIL.
    EXPECT_EQ(Refresh(stream, ByteOrder::Little), c.step == S_OK ? S_OK : E_FAIL);
    EXPECT_EQ(Held(), c.held);
    const std::vector<std::string> errors = Events(simhost::EventRecord::Type::Error);
    if (c.step == S_OK)
      EXPECT_TRUE(errors.empty());
    else
      EXPECT_EQ(errors.at(0), kParameterUpdateFailed);
    Restore();
    // The fault is armed again because the refresh above used it up.
    creoFaults().FailOnce(c.call, PRO_TK_GENERAL_ERROR);
    int changed = 0;
    EXPECT_EQ(Apply(stream, changed), c.step);
    EXPECT_EQ(Held(), c.held);
    // Only the one case that succeeds, where d0 is still written, sets the flag.
    EXPECT_EQ(changed, c.step == S_OK ? 1 : 0);
  }
}

TEST_F(PartRefreshTest, ADimensionWhoseSymbolCannotBeReadIsSkipped) {
  // d0 is visited first: the search goes on to d1, and d0 itself can't be
  // named.
  creoFaults().FailOnce("ProDimensionSymbolGet", PRO_TK_GENERAL_ERROR);
  // d1 is written and its relation moves d3 to 50.
  EXPECT_EQ(Refresh(PartStreamOf({{0, u"d1", 25}}, ByteOrder::Little), ByteOrder::Little), S_OK);
  EXPECT_EQ(Held(), (Values{.d1 = 25, .d3 = 50}));

  Restore();
  creoFaults().FailOnce("ProDimensionSymbolGet", PRO_TK_GENERAL_ERROR);
  // With d0's symbol unreadable, the d0 entry finds no dimension to write. The transfer fails
  // after d1, and d3 stays 40 because no regeneration follows.
  EXPECT_EQ(Refresh(PartStreamOf({{0, u"d1", 25}, {0, u"d0", 12}}, ByteOrder::Little), ByteOrder::Little), E_FAIL);
  EXPECT_EQ(Events(simhost::EventRecord::Type::Error).at(0), kParameterUpdateFailed);
  EXPECT_EQ(Held(), (Values{.d1 = 25})) << "the entry before stays written";
}

// The model's names are read once for all entries, and a symbol that
// several dimensions share writes each of them, in visit order.
TEST_F(PartRefreshTest, EveryDimensionOfANameIsWrittenFromOneReadingOfTheNames) {
  // The part has five dimensions, and "LEN" and "len" upper-case alike, so the entry "Len" matches
  // both.
  sim::Model& twins = sim::ModelBuilder::Part(u"twins")
                          .Feature(u"A", sim::kFeatureProtrusion, sim::FeatureBox({{0, 0, 0}, "d0", "d1", "d2"}))
                          .Dimension(u"d0", 10)
                          .Dimension(u"d1", 20)
                          .Dimension(u"d2", 5)
                          .Dimension(u"LEN", 1)
                          .Feature(u"B", sim::kFeatureProtrusion, sim::FeatureBox({{0, 0, 30}, "d0", "d1", "d2"}))
                          .Dimension(u"len", 1)
                          .Parameter(u"WIDTH", 4.0)
                          .Build();
  auto lengths = [&] {
    std::vector<double> values;
    for (const sim::Dimension& d : twins.Dimensions())
      if (d.symbol == u"LEN" || d.symbol == u"len") values.push_back(d.value);
    return values;
  };
  // Four entries against five dimensions. Reading the symbols once for all entries gives 5 symbol
  // reads; reading them per entry would give 20.
  const Bytes stream = PartStreamOf({{0, u"Len", 7}, {0, u"d0", 12}, {0, u"WIDTH", 9}, {0, u"d1", 25}}, ByteOrder::Little);
  auto apply = [&](int& changed) {
    PartDataCollector collector;
    collector.SetupPart(twins.Handle(), PRO_MDL_PART, u"twins", plugIn.Get(), plugIn->GetHostModel(), 3, 0, u"");
    ComPtr<IStream> input = StreamOf(stream);
    return collector.ApplyParameterUpdate(BstrHolder(u"S1"), input.Get(), &changed);
  };

  // Earlier calls are already counted, so only the differences made by one apply are checked.
  const int dimensionVisits = creoFaults().CallCount("ProSolidDimensionVisit");
  const int symbols = creoFaults().CallCount("ProDimensionSymbolGet");
  const int parameterVisits = creoFaults().CallCount("ProParameterVisit");
  int changed = 0;
  EXPECT_EQ(apply(changed), S_OK);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(lengths(), (std::vector<double>{7, 7}));
  EXPECT_EQ(twins.FindDimension(u"d1")->value, 25);
  EXPECT_EQ(twins.Parameters().Find(u"WIDTH")->value.doubleValue, 9);
  EXPECT_EQ(creoFaults().CallCount("ProSolidDimensionVisit") - dimensionVisits, 1);
  EXPECT_EQ(creoFaults().CallCount("ProDimensionSymbolGet") - symbols, 5);
  EXPECT_EQ(creoFaults().CallCount("ProParameterVisit") - parameterVisits, 1);

  // The first LEN refuses its value: the second is not written.
  for (sim::Dimension& d : twins.Dimensions())
    if (d.symbol == u"LEN" || d.symbol == u"len") d.value = 1;
  // The first set fails, and the second LEN is then not tried either.
  creoFaults().FailOnce("ProDimensionValueSet", PRO_TK_GENERAL_ERROR);
  changed = 0;
  EXPECT_EQ(apply(changed), E_FAIL);
  EXPECT_EQ(lengths(), (std::vector<double>{1, 1}));
  // With the fault on a later set, the first LEN takes 7 before the failure and the second keeps
  // 1.
  creoFaults().FailOnce("ProDimensionValueSet", PRO_TK_GENERAL_ERROR, 2);
  EXPECT_EQ(apply(changed), E_FAIL);
  EXPECT_EQ(lengths(), (std::vector<double>{7, 1}));
}

TEST_F(PartRefreshTest, StreamsOfAnOlderVersionWriteNothing) {
  for (ByteOrder order : kOrders) {
    SCOPED_TRACE(OrderName(order));
    Restore();
    // Version 2: the stream is refused before any entry is written and PI_ERR_REFR_VER is raised.
    const Bytes stream = PartStreamOf({{0, u"d0", 12}}, order, 2);
    EXPECT_EQ(Refresh(stream, order), E_FAIL);
    EXPECT_EQ(Held(), Values{});
    EXPECT_EQ(Events(simhost::EventRecord::Type::Error).at(0), "error PI_ERR_REFR_VER");
    int changed = 0;
    EXPECT_EQ(Apply(stream, changed), E_FAIL);
  }
}

TEST_F(PartRefreshTest, AStreamWithoutValuesSetsNoPhase) {
  for (ByteOrder order : kOrders) {
    SCOPED_TRACE(OrderName(order));
    EXPECT_EQ(Refresh(PartStreamOf({}, order), order), S_OK);
    EXPECT_EQ(Regenerations(), 0u);
    // 7 is a marker value that shows whether Apply writes the flag at all.
    int changed = 7;
    const std::u16string phase(plugIn->GetPhaseText().View());
    EXPECT_EQ(Apply(PartStreamOf({}, order), changed), S_OK);
    EXPECT_EQ(plugIn->GetPhaseText().View(), phase);
    EXPECT_EQ(changed, 7) << "the caller's flag stays as it was";
  }
  // With values, the stream's name becomes the phase.
  int changed = 0;
  EXPECT_EQ(Apply(PartStreamOf({{0, u"d0", 12}}, ByteOrder::Little), changed), S_OK);
  EXPECT_EQ(changed, 1);
  // The phase text is the PI_MSG_UPDATE_PART resource followed by the stream name.
  EXPECT_EQ(plugIn->GetPhaseText().View(), Text(u"PI_MSG_UPDATE_PART") + u"S1");
}

TEST_F(PartRefreshTest, ACountThatLooksLikeAByteOrderMarkIsACount) {
  // 59595 and 58585 are stored as CB E8 00 00 and D9 E4 00 00: the two marks.
  for (std::int32_t count : {59595, 58585}) {
    SCOPED_TRACE(count);
    Restore();
    // count - 1 copies of d0 and then LEN make count entries. LEN = 7.5 in Values shows that the
    // last entry was read, so the leading bytes were taken as a count and not as a mark. The test
    // is little-endian only because only there do the counts begin with those bytes.
    std::vector<ValueEntry> entries(count - 1, ValueEntry{0, u"d0", 12});
    entries.push_back({0, u"LEN", 7.5});
    EXPECT_EQ(Refresh(PartStreamOf(entries, ByteOrder::Little), ByteOrder::Little), S_OK);
    EXPECT_EQ(Held(), (Values{.d0 = 12, .len = 7.5}));
  }
}

// A stream that ends before its counted entries fails as a name the model
// lacks does: the entries it holds whole stay written, the one it holds in
// part is not applied. A stream that ends before its count has no entries.
TEST_F(PartRefreshTest, ATruncatedStreamFailsAfterTheEntriesItHoldsWhole) {
  for (ByteOrder order : kOrders) {
    const Bytes whole = PartStreamOf({{0, u"d0", 12}, {0, u"LEN", 7.5}}, order);
    // mark 2, version 4, part id 4, count 4, then entries of 4 + 4 + 6 + 8
    // and 4 + 4 + 8 + 8 bytes.
    const std::size_t countEnd = 14, firstEnd = countEnd + 22, secondEnd = firstEnd + 24;
    // Every prefix of the stream is tried, from empty to whole.
    for (std::size_t size = 0; size <= secondEnd; ++size) {
      SCOPED_TRACE(std::string(OrderName(order)) + ", " + std::to_string(size) + " bytes");
      Restore();
      const Bytes stream(whole.begin(), whole.begin() + size);
      const HRESULT hr = Refresh(stream, order);
      Values expected;
      if (size >= firstEnd) expected.d0 = 12;
      if (size >= secondEnd) expected.len = 7.5;
      EXPECT_EQ(Held(), expected);
      // Without its version a stream is of no known version.
      const bool fails = size < 6 || (size >= countEnd && size < secondEnd);
      EXPECT_EQ(hr, fails ? E_FAIL : S_OK);
      const std::vector<std::string> errors = Events(simhost::EventRecord::Type::Error);
      if (size >= countEnd && size < secondEnd) {
        EXPECT_EQ(errors.at(0), kParameterUpdateFailed);
        EXPECT_EQ(host.Data().saves.size(), 0u);
        Restore();
        int changed = 0;
        // A truncated entry answers as an unknown name does, E_INVALIDARG.
        EXPECT_EQ(Apply(stream, changed), E_INVALIDARG);
        EXPECT_EQ(changed, 0);
      }
      // Saves are cleared for each size so the next size's check starts from none.
      host.Data().saves.clear();
    }
  }
}

TEST_F(PartRefreshTest, TheAssemblyStreamCarriesTheStamps) {
  for (ByteOrder order : kOrders) {
    SCOPED_TRACE(OrderName(order));
    simhost::AssemblyStream assembly;
    assembly.stampVersion = 121;
    assembly.stampDate = 20080102;
    assembly.values = {{0, u"d0", 12}};
    const Bytes whole = simhost::WriteAssemblyStream(assembly, order);
    struct Case {
      std::size_t size;
      std::uint32_t version, date;
    };
    // 10 bytes hold the version stamp but not the date, and 6 bytes hold neither. Every size still
    // succeeds, and only the whole stream writes d0.
    for (const Case c : {Case{whole.size(), 121, 20080102}, Case{10, 121, 0}, Case{6, 0, 0}}) {
      Restore();
      ClearEvents();
      PartDataCollector collector;
      collector.SetupPart(part_->Handle(), PRO_MDL_ASSEMBLY, u"bracket", plugIn.Get(), plugIn->GetHostModel(), 3, 1,
                          u"");
      ComPtr<IStream> stream = StreamOf(Bytes(whole.begin(), whole.begin() + c.size));
      ASSERT_TRUE(stream);
      int changed = 0;
      const std::u16string phase(plugIn->GetPhaseText().View());
      // "Assembly" is the stream name given, and the step sets no phase for it.
      EXPECT_EQ(collector.ApplyParameterUpdate(BstrHolder(u"Assembly"), stream.Get(), &changed), S_OK);
      EXPECT_EQ(collector.stampVersion, c.version);
      EXPECT_EQ(collector.stampDate, c.date);
      EXPECT_EQ(Held().d0, c.size == whole.size() ? 12 : 10);
      EXPECT_EQ(plugIn->GetPhaseText().View(), phase) << "no phase for the assembly's values";
    }
  }
}

TEST_F(PartRefreshTest, ARecordWhoseBlockClaimsMoreThanTheStreamHoldsStillTransfersThePart) {
  for (ByteOrder order : kOrders) {
    SCOPED_TRACE(OrderName(order));
    Restore();
    simhost::PartStream stored;
    stored.values = {{0, u"d0", 12}};
    stored.fingerprint = u"bracket:1000";
    stored.block = {1, 2, 3};
    stored.references = {{41, 0, "bracket41"}};
    Bytes stream = simhost::WritePartStream(stored, order);
    // The block's size field sits before its 3 bytes and the references.
    const std::size_t at = stream.size() - 3 - (4 + 12 + 9) - 4;
    const Bytes claimed = Int32In(order, 0x7FFFFFFF);
    std::copy(claimed.begin(), claimed.end(), stream.begin() + at);
    // Even with a block size beyond the stream, the values are written and the part is saved once.
    EXPECT_EQ(Refresh(stream, order), S_OK);
    EXPECT_EQ(Held(), Values{.d0 = 12});
    EXPECT_EQ(host.Data().saves.size(), 1u);
    host.Data().saves.clear();
  }
}

TEST_F(PartRefreshTest, AChangedPartRegeneratesByTheRuleAndAFailedRegenerationEndsTheTransfer) {
  const Bytes stream = PartStreamOf({{0, u"d0", 12}}, ByteOrder::Little);
  EXPECT_EQ(Refresh(stream, ByteOrder::Little), S_OK);
  ASSERT_EQ(Regenerations(), 1u);
  // Outside simulation mode, regeneration runs with PRO_REGEN_NO_RESOLVE_MODE.
  EXPECT_EQ(part_->RegenerationFlags().back(), PRO_REGEN_NO_RESOLVE_MODE);

  Restore();
  // Simulation mode stays on for the rest of the test, including the failed regeneration below.
  session().SimulationModeActive() = true;
  EXPECT_EQ(Refresh(stream, ByteOrder::Little), S_OK);
  ASSERT_EQ(Regenerations(), 1u);
  EXPECT_EQ(part_->RegenerationFlags().back(), PRO_REGEN_NO_FLAGS);

  Restore();
  host.Data().saves.clear();
  // The next regeneration fails. The transfer then ends with PI_ERR_REGEN and the part is not
  // saved.
  part_->ScriptRegeneration({PRO_TK_GENERAL_ERROR});
  EXPECT_EQ(Refresh(stream, ByteOrder::Little), E_FAIL);
  EXPECT_EQ(Events(simhost::EventRecord::Type::Error).at(0), "error PI_ERR_REGEN");
  EXPECT_TRUE(host.Data().saves.empty());
}

}  // namespace
