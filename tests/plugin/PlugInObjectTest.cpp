// The plug-in object's record: Initialize with the host's settings stream,
// Terminate, Cancel and the small operations.
#include <unistd.h>

#include "host/ClassIds.h"
#include "model/ComponentQueue.h"
#include "platform/ClassRegistry.h"
#include "PlugInFixture.h"

namespace {

using simhost::ByteOrder;
using simhost::EventRecord;
using simhost::SettingsValues;

// Every setting with a value of its own, so that a value read into the wrong
// field shows.
SettingsValues Distinct() {
  SettingsValues s;
  s.transferSolidBodies = 1;
  s.transferSurfaceBodies = 1;
  s.transferLineBodies = 0;
  s.reservedFlagA = 91;
  s.parameterLevel = 2;
  s.parameterKeys = u"d;-x";
  s.itemNameSelections = 3;
  s.itemNameKeys = u"ITEM";
  s.layerSelections = 4;
  s.layerKeys = u"-LAY";
  s.splineFaceKind = 5;
  s.transferMaterials = 6;
  s.smartUpdate = 7;
  s.transferParameters = 8;
  s.analysis2D = 9;
  s.mixedBodyChoice = 10;
  s.transferCoordinateSystems = 11;
  s.transferWorkPoints = 12;
  s.reservedFlagB = 92;
  s.shareInstanceGeometry = 13;
  s.reservedFlagC = 93;
  s.splitDisjointBodies = 14;
  s.geometryMode = 15;
  s.evaluatorTessellation = 16;
  s.coordinateSystemKeys = u"CS";
  return s;
}

std::vector<std::u16string> Patterns(const std::vector<BstrHolder>& list) {
  std::vector<std::u16string> out;
  for (const BstrHolder& p : list) out.push_back(p.ToU16String());
  return out;
}

class PlugInObjectTest : public PlugInTest,
                         public ::testing::WithParamInterface<ByteOrder> {};

TEST_P(PlugInObjectTest, InitializeCopiesEverySettingInEitherByteOrder) {
  const SettingsValues s = Distinct();
  ASSERT_EQ(plugIn->Initialize(nullptr, InitStorage(s, u"C:\\result.gxdf", 3004, GetParam()).Get()), S_OK);

  EXPECT_EQ(plugIn->GetBodyKindFlags(), CQXPlugInObject::kSolidBodies | CQXPlugInObject::kSurfaceBodies);
  EXPECT_EQ(plugIn->GetParameterLevel(), 2);
  EXPECT_EQ(plugIn->GetItemNameSelections(), 3);
  EXPECT_EQ(plugIn->GetLayerSelections(), 4);
  EXPECT_EQ(plugIn->GetSplineFaceKind(), 5);
  EXPECT_EQ(plugIn->GetTransferMaterials(), 6);
  EXPECT_EQ(plugIn->GetSmartUpdate(), 7);
  EXPECT_EQ(plugIn->GetTransferParameters(), 8);
  EXPECT_EQ(plugIn->GetAnalysis2D(), 9);
  EXPECT_EQ(plugIn->GetMixedBodyChoice(), 10);
  EXPECT_EQ(plugIn->GetTransferCoordinateSystems(), 11);
  EXPECT_EQ(plugIn->GetTransferWorkPoints(), 12);
  EXPECT_EQ(plugIn->GetShareInstanceGeometry(), 13);
  EXPECT_EQ(plugIn->GetSplitDisjointBodies(), 14);
  EXPECT_EQ(plugIn->GetGeometryMode(), 15);
  EXPECT_EQ(plugIn->GetEvaluatorTessellation(), 16);
  EXPECT_EQ(plugIn->GetOutputFile(), u"C:\\result.gxdf");

  EXPECT_EQ(Patterns(plugIn->GetParameterFilter()->IncludePatterns()), (std::vector<std::u16string>{u"d"}));
  EXPECT_EQ(Patterns(plugIn->GetParameterFilter()->ExcludePatterns()),
            (std::vector<std::u16string>{u"x", u"KVAC", u"KVNS"}));
  EXPECT_EQ(Patterns(plugIn->GetItemNameFilter()->IncludePatterns()), (std::vector<std::u16string>{u"ITEM"}));
  EXPECT_EQ(Patterns(plugIn->GetLayerFilter()->ExcludePatterns()), (std::vector<std::u16string>{u"LAY"}));
  EXPECT_EQ(Patterns(plugIn->GetCsysFilter()->IncludePatterns()), (std::vector<std::u16string>{u"CS"}));

  // The settings object read its own data right after the path.
  ASSERT_EQ(host.Data().loadedSettings.size(), 1u);
  EXPECT_EQ(host.Data().loadedSettings[0], s);
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, PlugInObjectTest, ::testing::Values(ByteOrder::Little, ByteOrder::Big));

TEST_F(PlugInTest, InitializeSendsOneImmediateProgressEventBeforeTheStream) {
  ASSERT_EQ(Initialize(), S_OK);
  EXPECT_EQ(Events(), (std::vector<std::string>{"progress 0 0"}));
  EXPECT_EQ(host.Events()[0].text, Text(u"Pro_PI_INIT"));
  EXPECT_EQ(plugIn->GetBasePercent(), 0u);
  EXPECT_EQ(plugIn->GetUnitSystemIndex(), -1);
}

TEST_F(PlugInTest, SettingsVersionIsTestedUnsigned) {
  struct Case {
    std::int32_t version;
    HRESULT expected;
  };
  for (const Case c : {Case{3, E_FAIL}, Case{4, S_OK}, Case{static_cast<std::int32_t>(0x80000004u), S_OK}}) {
    ClearEvents();
    EXPECT_EQ(plugIn->Initialize(nullptr, InitStorage(NoGeometry(), u"C:\\o.json", c.version).Get()), c.expected)
        << c.version;
    EXPECT_TRUE(Events(EventRecord::Type::Error).empty()) << "an old stream is refused silently";
  }
}

TEST_F(PlugInTest, BodyKindsFollowTheThreeBodyGetters) {
  EXPECT_EQ(plugIn->GetBodyKindFlags(), 8) << "before any Initialize";
  SettingsValues s = NoGeometry();
  s.transferSolidBodies = 0;
  ASSERT_EQ(Initialize(s), S_OK);
  EXPECT_EQ(plugIn->GetBodyKindFlags(), 0);
  s.transferLineBodies = 1;
  ASSERT_EQ(Initialize(s), S_OK);
  EXPECT_EQ(plugIn->GetBodyKindFlags(), 2);
}

TEST_F(PlugInTest, AnEmptyParameterKeyListStillExcludesStoredSelections) {
  ASSERT_EQ(Initialize(), S_OK);
  const KeyFilter* filter = plugIn->GetParameterFilter();
  EXPECT_TRUE(filter->IncludePatterns().empty());
  EXPECT_EQ(Patterns(filter->ExcludePatterns()), (std::vector<std::u16string>{u"KVAC", u"KVNS"}));
}

TEST_F(PlugInTest, AFailingGetterGivesZeroNotGarbage) {
  hostFaults().FailFrom("HostSettings::GetGeometryMode", 1);
  hostFaults().FailFrom("HostSettings::GetLayerKeys", 1);
  SettingsValues s = NoGeometry();
  s.layerKeys = u"L";
  ASSERT_EQ(Initialize(s), S_OK);
  EXPECT_EQ(plugIn->GetGeometryMode(), 0);
  EXPECT_TRUE(plugIn->GetLayerFilter()->IsEmpty());
}

TEST_F(PlugInTest, InitializeFailures) {
  // No "Initialize2": the error, the host model reset, and the failure.
  ASSERT_EQ(Initialize(), S_OK);
  ClearEvents();
  const int resets = host.Data().resets;
  EXPECT_EQ(plugIn->Initialize(nullptr, simhost::MakeHostStorage({}).Get()), STG_E_FILENOTFOUND);
  EXPECT_EQ(Events(), (std::vector<std::string>{"progress 0 0", "error PI_ERR_OPEN_STREAM"}));
  EXPECT_EQ(host.Data().resets, resets + 1);

  // No storage at all is the same case.
  ClearEvents();
  EXPECT_TRUE(FAILED(plugIn->Initialize(nullptr, nullptr)));
  EXPECT_EQ(Events(), (std::vector<std::string>{"progress 0 0", "error PI_ERR_OPEN_STREAM"}));

  // Something that is no storage: refused before anything is sent.
  ClearEvents();
  EXPECT_EQ(plugIn->Initialize(nullptr, connection.Get()), E_FAIL);
  EXPECT_TRUE(Events().empty());
}

TEST_F(PlugInTest, AHostModelThatCannotBeMadeFailsInitializeSilently) {
  platform::ClassRegistry::FailCreation(CLSID_HostModel, E_OUTOFMEMORY);
  EXPECT_EQ(Initialize(), E_OUTOFMEMORY);
  platform::ClassRegistry::ClearFailures();
  EXPECT_TRUE(Events().empty());
}

TEST_F(PlugInTest, ASettingsObjectThatCannotBeMadeFailsTheCreation) {
  platform::ClassRegistry::FailCreation(CLSID_HostSettings, REGDB_E_CLASSNOTREG);
  ComPtr<CQXPlugInObject> object;
  EXPECT_EQ(CQXPlugInObject::Create(&object), REGDB_E_CLASSNOTREG);
  platform::ClassRegistry::ClearFailures();
  EXPECT_FALSE(object);
}

// A stream that is refused (too old, or its header cut short) leaves no output
// path behind, neither the earlier one nor the one it carried: a later
// transfer saves nothing. Nothing is read past its header.
TEST_F(PlugInTest, ABrokenSettingsHeaderIsRefusedAndLeavesNoOutputPath) {
  const auto header = [](ByteOrder order, std::int32_t version, std::int32_t length, std::u16string_view units) {
    simhost::StreamWriter w(order);
    w.Mark();
    w.Int32(version);
    w.Int16(0);
    w.Int32(length);
    for (const char16_t unit : units) w.Int16(static_cast<std::int16_t>(unit));
    return w.Take();
  };
  struct Case {
    const char* name;
    std::vector<std::uint8_t> stream;
  };
  const std::u16string path = u"C:\\refused.json";
  const std::u16string terminated = path + u'\0';
  simhost::StreamWriter cut(ByteOrder::Big);
  cut.Mark();
  cut.Int32(3004);
  const Case cases[] = {
      {"an old version with a whole path", header(ByteOrder::Little, 3, static_cast<std::int32_t>(path.size()), terminated)},
      {"a path longer than the stream", header(ByteOrder::Little, 3004, 1000, path)},
      {"a path length no stream can hold", header(ByteOrder::Big, 3004, 0x7FFFFFFF, u"C")},
      {"a path without its terminator", header(ByteOrder::Little, 3004, static_cast<std::int32_t>(path.size()), path)},
      {"a stream that ends after its version", cut.Take()},
  };
  ShowPart();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Initialize(), S_OK);
    ASSERT_EQ(plugIn->GetOutputFile(), OutputFile());
    host.Data().loadedSettings.clear();
    EXPECT_EQ(plugIn->Initialize(nullptr, simhost::MakeHostStorage({{u"Initialize2", c.stream}}).Get()), E_FAIL);
    EXPECT_EQ(plugIn->GetOutputFile(), u"");
    EXPECT_TRUE(host.Data().loadedSettings.empty());
    const std::size_t saves = host.Data().saves.size();
    EXPECT_EQ(TransferCurrent(), E_INVALIDARG);
    EXPECT_EQ(host.Data().saves.size(), saves);
  }
}

TEST_F(PlugInTest, ASecondInitializeReplacesSettingsAndKeepsTheSessionMaps) {
  SettingsValues s = NoGeometry();
  s.layerKeys = u"A";
  ASSERT_EQ(Initialize(s), S_OK);
  plugIn->GetMaterials()->emplace(u"steel", u"Material Property:steel");
  plugIn->GetNamedSelections()->emplace(u"12:x", u"sel");

  s.layerKeys = u"B";
  ASSERT_EQ(plugIn->Initialize(nullptr, InitStorage(s, u"C:\\second.json").Get()), S_OK);
  EXPECT_EQ(Patterns(plugIn->GetLayerFilter()->IncludePatterns()), (std::vector<std::u16string>{u"B"}));
  EXPECT_EQ(plugIn->GetOutputFile(), u"C:\\second.json");
  EXPECT_EQ(plugIn->GetMaterials()->size(), 1u);
  EXPECT_EQ(plugIn->GetNamedSelections()->size(), 1u);
}

TEST_F(PlugInTest, TerminateEmptiesTheSessionAndEndsTheApplicationOnlyWhenAsked) {
  ASSERT_EQ(Initialize(), S_OK);
  plugIn->GetMaterials()->emplace(u"steel", u"Material Property:steel");
  plugIn->GetNamedSelections()->emplace(u"12:x", u"sel");
  ComPtr<IStorage> names = InputStorage({{u"bracket", u"P1"}});
  ASSERT_EQ(plugIn->AttachStorage(names.Get()), S_OK);
  ASSERT_EQ(plugIn->ReadStreamNames(), S_OK);
  ASSERT_EQ(plugIn->SelectiveUpdate(nullptr, connection.Get(), nullptr), E_FAIL) << "no model in session";
  ASSERT_EQ(plugIn->IsSelectiveUpdate(), 1);
  const int resets = host.Data().resets;

  EXPECT_EQ(plugIn->Terminate(), S_OK);
  EXPECT_TRUE(plugIn->GetMaterials()->empty());
  EXPECT_TRUE(plugIn->GetNamedSelections()->empty());
  EXPECT_TRUE(plugIn->GetStreamNames().empty());
  EXPECT_TRUE(plugIn->GetParameterFilter()->IsEmpty());
  EXPECT_EQ(plugIn->IsSelectiveUpdate(), 0);
  EXPECT_EQ(plugIn->GetSelectivePartName(), nullptr);
  EXPECT_EQ(host.Data().resets, resets + 1);
  EXPECT_EQ(session().ApplicationEnds(), 0);

  plugIn->SetKillProcessAtEnd(1);
  EXPECT_EQ(plugIn->Terminate(), S_OK);
  EXPECT_EQ(session().ApplicationEnds(), 1);
}

TEST_F(PlugInTest, CancelMarksTheContextAndEmptiesTheQueues) {
  ComponentQueue().Append(u"p[5]");
  UpdateQueue().Append(u"p[5]");
  EXPECT_EQ(plugIn->Cancel(), S_OK);
  EXPECT_TRUE(plugIn->GetCollector()->IsAborted());
  EXPECT_TRUE(ComponentQueue().IsEmpty());
  EXPECT_TRUE(UpdateQueue().IsEmpty());
}

TEST_F(PlugInTest, InitializeEmptiesTheQueues) {
  ComponentQueue().Append(u"p[5]");
  UpdateQueue().Append(u"p[5]");
  ASSERT_EQ(Initialize(), S_OK);
  EXPECT_TRUE(ComponentQueue().IsEmpty());
  EXPECT_TRUE(UpdateQueue().IsEmpty());
}

TEST_F(PlugInTest, IsAliveAndProcessId) {
  LONG alive = 0;
  ULONG pid = 0;
  EXPECT_EQ(plugIn->IsAlive(&alive), S_OK);
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(plugIn->ProcessId(&pid), S_OK);
  EXPECT_EQ(pid, static_cast<ULONG>(::getpid()));
  EXPECT_EQ(plugIn->IsAlive(nullptr), E_POINTER);
}

}  // namespace
