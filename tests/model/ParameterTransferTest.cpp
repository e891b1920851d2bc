// A part's parameters and dimensions on the host: which are sent at which
// parameter level and key list, with which value kind, tolerances and
// editable flag; what a failing query or host call leaves out.
#include <sstream>

#include "ModelDataFixture.h"
#include "plugin/MessageKeys.h"

namespace {

// The name is sent unshortened in the level-one lists below.
constexpr char16_t kLongestName[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ_1234";  // 31 characters

// A parameter that refers to a note. It appears in no expected list, so this kind is never sent.
ProParamvalue Note() {
  ProParamvalue value;
  value.type = PRO_PARAM_NOTE_ID;
  value.intValue = 7;
  return value;
}

// A part with parameters of every type and origin and dimensions of every
// kind, shown in the current window.
sim::Model& BuildGauge() {
  // In the expected lines, dimension types map to kinds: 9 to k2, 3 to k3, 4 to k4 and 21 to k5.
  // The default type and 7 give k0. d5's relation gives 100 / 2 = 50, and it is sent only at level
  // 2. The reference dimension ref, the string, boolean and note parameters, kvns_sel1 and KVAC_1
  // are never sent.
  sim::Model& part =
      sim::ModelBuilder::Part(u"gauge")
          .Feature(u"BASE", sim::kFeatureProtrusion)
          .Dimension(u"d0", 100)
          .Dimension(u"d1", 60, {.type = 9, .upper = 0.1, .lower = -0.1})
          .Dimension(u"d2", 3, {.type = 3})
          .Dimension(u"d3", 4, {.type = 4})
          .Dimension(u"d4", 45, {.type = 21})
          .Dimension(u"len_2", 12, {.type = 7})
          .Dimension(u"d5", 0, {.relation = [](const sim::ValueLookup& v) { return v("d0") / 2; }})
          .Dimension(u"ref", 5, {.reference = true})
          .FeatureParameter(u"DEPTH", sim::ParamValue::Double(4))
          .Feature(u"SUPPRESSED", sim::kFeatureProtrusion)
          .Status(2)
          .FeatureParameter(u"HIDDEN_DEPTH", sim::ParamValue::Integer(9))
          .Parameter(u"RADIUS", 2.5)
          .Parameter(u"COUNT", 3)
          .Parameter(u"DESCRIPTION", u"text")
          .Parameter(u"INSPECTED", sim::ParamValue::Boolean(true))
          .Parameter(u"NOTE_REF", Note())
          .Parameter(u"DRIVEN", 1.5, {.driver = PRO_PARAM_DRIVER_RELATION})
          .Parameter(u"BY_FUNCTION", 2.5, {.driver = PRO_PARAM_DRIVER_FUNCTION})
          .Parameter(u"LOCKED", 7.0, {.locked = true})
          .Parameter(u"kvns_sel1", u"stored selection")
          .Parameter(u"KVAC_1", 12)
          .Parameter(u"TOTAL_LEN", 250.0)
          .Parameter(u"WIDTH", 80.0)
          .Parameter(kLongestName, 1)
          .Build();
  // Shown, so TransferCurrent finds it as the current model.
  sim::Session::Get().Show(part);
  return part;
}

// One line per host parameter of the part: name, value, kind, editable,
// tolerances when sent, "asm" when added as an assembly parameter.
std::vector<std::string> Lines(const simhost::Recorder& host, const simhost::PartRecord& part) {
  // For example, "d1=60 k2 e1 +0.1 -0.1": real values print plain, integers get an "i", and a
  // missing kind or flag prints -1. Only the upper tolerance gets a "+", so zero tolerances read
  // "+0 0".
  std::vector<std::string> lines;
  for (const simhost::ParameterRecord* p : host.Parameters(part)) {
    std::ostringstream line;
    line << platform::ToUtf8(p->name.value_or(u"?")) << "=";
    if (p->value && p->value->type == simhost::Value::Type::Real) line << p->value->real;
    if (p->value && p->value->type == simhost::Value::Type::Integer) line << p->value->integer << "i";
    line << " k" << p->valueKind.value_or(-1) << " e" << p->editable.value_or(-1);
    if (p->upperTolerance) line << " +" << p->upperTolerance->real;
    if (p->lowerTolerance) line << " " << p->lowerTolerance->real;
    if (p->assembly) line << " asm";
    lines.push_back(line.str());
  }
  return lines;
}

// Level one sends only editable numeric parameters: no driven or locked ones, no strings, booleans
// or notes, and none with the kvns or KVAC prefix.
const std::vector<std::string> kLevelOneParameters = {"RADIUS=2.5 k0 e1", "COUNT=3i k1 e1", "TOTAL_LEN=250 k0 e1",
                                                     "WIDTH=80 k0 e1", "ABCDEFGHIJKLMNOPQRSTUVWXYZ_1234=1i k1 e1"};
// Level one sends every dimension except the relation-driven d5 and the reference dimension.
const std::vector<std::string> kLevelOneDimensions = {"d0=100 k0 e1 +0 0", "d1=60 k2 e1 +0.1 -0.1",
                                                     "d2=3 k3 e1 +0 0",    "d3=4 k4 e1 +0 0",
                                                     "d4=45 k5 e1 +0 0",   "len_2=12 k0 e1 +0 0"};

std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

class ParameterTransferTest : public PlugInTest {
 protected:
  // Applies level, flag and keys to a geometry-free settings set, initializes, transfers the
  // current model, and returns what reached the part.
  std::vector<std::string> Transfer(int level, int transferParameters, std::u16string keys = {}) {
    simhost::SettingsValues settings = NoGeometry();
    settings.parameterLevel = level;
    settings.transferParameters = transferParameters;
    settings.parameterKeys = std::move(keys);
    EXPECT_EQ(Initialize(settings), S_OK);
    EXPECT_EQ(TransferCurrent(), S_OK);
    return Sent();
  }
  std::vector<std::string> Sent() const {
    const simhost::PartRecord* part = host.FindPart(u"gauge");
    // "no part" keeps a missing part apart from a part that received no parameters.
    return part ? Lines(host, *part) : std::vector<std::string>{"no part"};
  }
};

TEST_F(ParameterTransferTest, TheLevelTheSettingAndTheKeysDecideWhatIsSent) {
  struct Case {
    int level;
    int transferParameters;
    std::u16string keys;
    std::vector<std::string> sent;
  };
  // LEN matches TOTAL_LEN by its end and len_2 by its start, case aside. "-d;-len" drops every
  // name starting or ending with d or len, so all dimensions and TOTAL_LEN go. Level 0 sends
  // nothing, but the part still exists.
  const Case cases[] = {
      {1, 1, u"", Join({kLevelOneParameters, kLevelOneDimensions})},
      // Driven, locked and relation-driven ones too, not editable, then every
      // feature's parameters (suppressed features too), never editable.
      {2, 1, u"",
       Join({{"RADIUS=2.5 k0 e1", "COUNT=3i k1 e1", "DRIVEN=1.5 k0 e0", "BY_FUNCTION=2.5 k0 e0", "LOCKED=7 k0 e0",
              "TOTAL_LEN=250 k0 e1", "WIDTH=80 k0 e1", "ABCDEFGHIJKLMNOPQRSTUVWXYZ_1234=1i k1 e1"},
             kLevelOneDimensions,
             {"d5=50 k0 e0 +0 0", "DEPTH=4 k0 e0", "HIDDEN_DEPTH=9i k1 e0"}})},
      // Dimensions reach the part whatever the setting; parameters do not.
      {1, 0, u"", kLevelOneDimensions},
      {2, 0, u"", Join({kLevelOneDimensions, {"d5=50 k0 e0 +0 0"}})},
      // A key stands at the start or at the end of a name, in any case.
      {1, 1, u"LEN", {"TOTAL_LEN=250 k0 e1", "len_2=12 k0 e1 +0 0"}},
      {1, 1, u"-d;-len", {"RADIUS=2.5 k0 e1", "COUNT=3i k1 e1", "WIDTH=80 k0 e1",
                          "ABCDEFGHIJKLMNOPQRSTUVWXYZ_1234=1i k1 e1"}},
      {1, 1, u"NOTHING_IS_CALLED_THIS", {}},
      {0, 1, u"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", transfer " + std::to_string(c.transferParameters) +
                 ", keys " + platform::ToUtf8(c.keys));
    // Each case starts from a fresh session with a newly built gauge.
    sim::Session::Reset();
    BuildGauge();
    EXPECT_EQ(Transfer(c.level, c.transferParameters, c.keys), c.sent);
  }
}

TEST_F(ParameterTransferTest, StoredSelectionsStayAwayAlsoAfterTheKeysWereEmptiedByTerminate) {
  BuildGauge();
  ASSERT_EQ(Transfer(1, 1), Join({kLevelOneParameters, kLevelOneDimensions}));
  // Terminate empties the keys, yet the second transfer still leaves kvns_sel1 out.
  ASSERT_EQ(plugIn->Terminate(), S_OK);
  ASSERT_EQ(TransferCurrent(), S_OK);
  EXPECT_EQ(Sent(), Join({kLevelOneParameters, kLevelOneDimensions}));
}

TEST_F(ParameterTransferTest, FailuresLeaveOutWhatTheyConcern) {
  const std::vector<std::string> rest = {"TOTAL_LEN=250 k0 e1", "WIDTH=80 k0 e1",
                                         "ABCDEFGHIJKLMNOPQRSTUVWXYZ_1234=1i k1 e1"};
  struct Case {
    std::string what;
    std::function<void(PlugInTest&)> arrange;
    std::vector<std::string> sent;
  };
  // The count given to FailOnce picks which call fails. For example, the value record failing on
  // its second call drops COUNT and keeps RADIUS. A tolerance failing on d1 sends d1 without
  // tolerances. A type failing on d1 sends it as k0. An unreadable driver makes DRIVEN and
  // BY_FUNCTION editable, while LOCKED stays out.
  const Case cases[] = {
      // The first parameter's host parameter: the model's other parameters
      // are not sent, its dimensions are.
      {"no host parameter for a parameter", [](PlugInTest& t) { t.FailNextHostCall("HostParameter::Create"); },
       kLevelOneDimensions},
      {"no host parameter for a dimension",
       [](PlugInTest& t) {
         // After the model's five parameters.
         t.hostFaults().OnCall("HostPart::AddParameter", t.hostFaults().Calls("HostPart::AddParameter") + 5,
                               [&t] { t.FailNextHostCall("HostParameter::Create"); });
       },
       Join({kLevelOneParameters,
             {"d1=60 k2 e1 +0.1 -0.1", "d2=3 k3 e1 +0 0", "d3=4 k4 e1 +0 0", "d4=45 k5 e1 +0 0",
              "len_2=12 k0 e1 +0 0"}})},
      {"unreadable parameter value",
       [](PlugInTest& t) { t.creoFaults().FailOnce("ProParameterValueGet", PRO_TK_GENERAL_ERROR); },
       Join({{"COUNT=3i k1 e1"}, rest, kLevelOneDimensions})},
      {"unreadable value record",
       [](PlugInTest& t) { t.creoFaults().FailOnce("TkParamValueGet", PRO_TK_GENERAL_ERROR, 2); },
       Join({{"RADIUS=2.5 k0 e1"}, rest, kLevelOneDimensions})},
      {"unreadable value type",
       [](PlugInTest& t) { t.creoFaults().FailOnce("TkParamValueTypeGet", PRO_TK_GENERAL_ERROR); },
       Join({{"COUNT=3i k1 e1"}, rest, kLevelOneDimensions})},
      {"unreadable dimension value",
       [](PlugInTest& t) { t.creoFaults().FailOnce("ProDimensionValueGet", PRO_TK_GENERAL_ERROR, 2); },
       Join({kLevelOneParameters,
             {"d0=100 k0 e1 +0 0", "d2=3 k3 e1 +0 0", "d3=4 k4 e1 +0 0", "d4=45 k5 e1 +0 0", "len_2=12 k0 e1 +0 0"}})},
      {"unreadable relation flag",
       [](PlugInTest& t) { t.creoFaults().FailOnce("ProDimensionIsReldriven", PRO_TK_GENERAL_ERROR); },
       Join({kLevelOneParameters,
             {"d1=60 k2 e1 +0.1 -0.1", "d2=3 k3 e1 +0 0", "d3=4 k4 e1 +0 0", "d4=45 k5 e1 +0 0",
              "len_2=12 k0 e1 +0 0"}})},
      {"unreadable tolerance",
       [](PlugInTest& t) { t.creoFaults().FailOnce("ProDimensionToleranceGet", PRO_TK_GENERAL_ERROR, 2); },
       Join({kLevelOneParameters,
             {"d0=100 k0 e1 +0 0", "d1=60 k2 e1", "d2=3 k3 e1 +0 0", "d3=4 k4 e1 +0 0", "d4=45 k5 e1 +0 0",
              "len_2=12 k0 e1 +0 0"}})},
      {"unreadable dimension type",
       [](PlugInTest& t) { t.creoFaults().FailOnce("ProDimensionTypeGet", PRO_TK_GENERAL_ERROR, 2); },
       Join({kLevelOneParameters,
             {"d0=100 k0 e1 +0 0", "d1=60 k0 e1 +0.1 -0.1", "d2=3 k3 e1 +0 0", "d3=4 k4 e1 +0 0",
              "d4=45 k5 e1 +0 0", "len_2=12 k0 e1 +0 0"}})},
      // A driver that cannot be read is no driver; the lock status decides.
      {"unreadable driver",
       [](PlugInTest& t) { t.creoFaults().FailFrom("ProParameterDriverGet", PRO_TK_GENERAL_ERROR); },
       Join({{"RADIUS=2.5 k0 e1", "COUNT=3i k1 e1", "DRIVEN=1.5 k0 e1", "BY_FUNCTION=2.5 k0 e1"}, rest,
             kLevelOneDimensions})},
      {"no model item", [](PlugInTest& t) { t.creoFaults().FailOnce("ProMdlToModelitem", PRO_TK_GENERAL_ERROR); },
       kLevelOneDimensions},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim::Session::Reset();
    BuildGauge();
    simhost::SettingsValues settings = NoGeometry();
    settings.parameterLevel = 1;
    settings.transferParameters = 1;
    // Faults are cleared after Initialize and only then arranged, so each case's fault hits the
    // transfer, not the initialization.
    ASSERT_EQ(Initialize(settings), S_OK);
    host.Faults().Clear();
    c.arrange(*this);
    EXPECT_EQ(TransferCurrent(), S_OK);
    EXPECT_EQ(Sent(), c.sent);
  }
}

class ParameterTargetTest : public ModelDataTest {
 protected:
  simhost::SettingsValues Settings() const override {
    simhost::SettingsValues settings = NoGeometry();
    settings.parameterLevel = 1;
    settings.transferParameters = 1;
    // Only names matching RADIUS or d1 are sent, which keeps the target check short.
    settings.parameterKeys = u"RADIUS;d1";
    return settings;
  }
};

TEST_F(ParameterTargetTest, AnAssemblysHostPartTakesThemAsAssemblyParameters) {
  sim::Model& gauge = BuildGauge();
  ComPtr<HostAssemblyPart> assemblyPart = NewAssemblyPart();
  ComPtr<HostPart> geometryPart = NewGeometryPart();
  ASSERT_EQ(plugIn->SetGeometryTarget(geometryPart.Get()), S_OK);
  // A host part of an assembly receives the parameters marked as assembly parameters. Setting it
  // replaces the geometry target.
  EXPECT_EQ(plugIn->SetPartTarget(gauge.Handle(), assemblyPart.Get()), S_OK);
  EXPECT_EQ(plugIn->GetGeometryTarget(), nullptr) << "one target at a time";
  EXPECT_EQ(Lines(host, Record(assemblyPart.Get())),
            (std::vector<std::string>{"RADIUS=2.5 k0 e1 asm", "d1=60 k2 e1 +0.1 -0.1 asm"}));
  // A null target is refused with E_POINTER, for both kinds of target.
  EXPECT_EQ(plugIn->SetPartTarget(gauge.Handle(), nullptr), E_POINTER);
  EXPECT_EQ(plugIn->SetGeometryTarget(nullptr), E_POINTER);
}

}  // namespace
