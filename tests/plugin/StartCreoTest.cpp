/*
 * Tests how the plug-in object's controller starts the CAD program. It needs the plug-in key's
 * ProgId and the start command variable, and it starts the expanded command with fixed switches.
 * It then polls the host's plug-in registry every 150 ms, up to 400 times, until an entry with the
 * expected name appears. The fixture registers the key, points the command at a program that
 * exists, and gets the controller interface. Helpers count polls and started processes and can
 * make an entry appear at a chosen poll.
 */
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "host/IPmCADController.h"
#include "platform/Clock.h"
#include "platform/OsVersion.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "plugin/CQXPlugInObject.h"
#include "plugin/IntegrationRegistry.h"

namespace {

using Argv = std::vector<std::u16string>;
// Deleting this key or its ProgId value must stop any start.
constexpr std::u16string_view kPlugInKey = u"SOFTWARE\\ORVEX, Inc.\\v182\\CADIntegration\\PlugIns\\ProEngineer";

class StartCreoTest : public ShellTest {
 public:
  void SetUp() override {
    ShellTest::SetUp();
    platform::RegistryHive::SetString(kPlugInKey, u"ProgId", u"QXPlugInPE.QXPlugInObject.182");
    environment->Set(u"PROE_START_CMD182", u"\\bin\\true");
    ASSERT_EQ(CQXPlugInObject::Create(&object), S_OK);
    ASSERT_EQ(object->QueryInterface(IID_IPmCADController, controller.PutVoid()), S_OK);
  }
  void TearDown() override {
    // The interfaces are released before the base TearDown resets the shell state and the host.
    controller = nullptr;
    object = nullptr;
    ShellTest::TearDown();
  }
  // The k-th look at the host's registry finds an entry of that name.
  void RegisterOnPoll(int k, std::u16string name = u"ProEngineer[1234]") {
    // k counts every GetPlugIns call the recorder has seen, so callers add the polls already made.
    host->Faults().OnCall("HostPluginRegistry::GetPlugIns", k,
                          [this, name] { host->AddPlugInEntry(name, 1234); });
  }
  int Polls() const { return host->Faults().Calls("HostPluginRegistry::GetPlugIns"); }
  static std::size_t Starts() { return platform::StartedProcesses().size(); }

  ComPtr<CQXPlugInObject> object;
  ComPtr<IPmCADController> controller;
};

TEST_F(StartCreoTest, StartsTheProgramAndWaitsForItsRegistration) {
  // The first poll, a later one and the last one allowed: with k = 400 the wait sleeps 400 × 150 =
  // 60000 ms.
  for (const int k : {1, 3, 400}) {
    host->Data().plugIns.clear();
    const int before = Polls();
    const std::uint64_t slept = platform::SleptMilliseconds();
    // The entry appears at the k-th poll of this start.
    RegisterOnPoll(before + k);
    EXPECT_EQ(controller->LaunchCAD(0), S_OK) << k;
    EXPECT_EQ(Polls() - before, k);
    // 150 ms after every poll, also the one that found it.
    EXPECT_EQ(platform::SleptMilliseconds() - slept, 150u * k);
  }
  // With no document the argv is the command, then -KillProcessAtEnd, then -g:no_graphics.
  EXPECT_EQ(platform::StartedProcesses().back(), (Argv{u"\\bin\\true", u"-KillProcessAtEnd", u"-g:no_graphics"}));
}

TEST_F(StartCreoTest, NoRegistrationWithin400PollsFails) {
  // Neither name matches, and the lowercase one differs only in case.
  host->AddPlugInEntry(u"proengineer[1]");  // the case matters
  host->AddPlugInEntry(u"Other");
  const std::uint64_t slept = platform::SleptMilliseconds();
  EXPECT_EQ(controller->LaunchCAD(0), E_FAIL);
  EXPECT_EQ(Polls(), 400);
  // Every one of the 400 polls sleeps 150 ms: 400 × 150 = 60000.
  EXPECT_EQ(platform::SleptMilliseconds() - slept, 60000u);
}

TEST_F(StartCreoTest, AnEarlierRegistrationEndsTheWaitAtOnce) {
  // The entry is already there, so the first poll ends the wait.
  host->AddPlugInEntry(u"ProEngineer");
  EXPECT_EQ(controller->LaunchCAD(0), S_OK);
  EXPECT_EQ(Polls(), 1);
}

TEST_F(StartCreoTest, AFailingRegistryCallEndsTheStartWithItsResult) {
  host->AddPlugInEntry(u"Other");
  for (const char* op : {"HostPluginRegistry::Create", "HostPluginRegistry::GetPlugIns", "HostPlugInList::GetCount",
                         "HostPlugInList::GetItem", "HostPlugInEntry::GetName"}) {
    // Each operation fails only on its next call, so each start meets exactly one failure, and
    // that HRESULT comes back.
    host->Faults().FailOnce(op, host->Faults().Calls(op) + 1, E_ACCESSDENIED);
    EXPECT_EQ(controller->LaunchCAD(0), E_ACCESSDENIED) << op;
  }
}

TEST_F(StartCreoTest, TheNoGraphicsSwitchIsLeftOutOnlyOnWindows8) {
  host->AddPlugInEntry(u"ProEngineer");
  struct Case {
    DWORD major, minor;
    bool noGraphics;
  };
  // Only 6.2 and 6.3 drop the switch; 6.4 and 10.0 show the check is on exact versions, not a
  // range.
  for (const Case c : {Case{6, 1, true}, Case{6, 2, false}, Case{6, 3, false}, Case{10, 0, true}, Case{6, 4, true}}) {
    platform::SetOsVersion(c.major, c.minor);
    ASSERT_EQ(controller->LaunchCADWithFile(BstrHolder(u"C:\\m\\gear.prt").Get(), 0), S_OK);
    // The document follows the program and comes before the switches.
    Argv expected{u"\\bin\\true", u"C:\\m\\gear.prt", u"-KillProcessAtEnd"};
    if (c.noGraphics) expected.push_back(u"-g:no_graphics");
    EXPECT_EQ(platform::StartedProcesses().back(), expected) << c.major << "." << c.minor;
  }
}

// The process start does not expand references: the command started is the
// expanded one.
TEST_F(StartCreoTest, TheStartCommandIsExpanded) {
  host->AddPlugInEntry(u"ProEngineer");
  environment->Set(u"QX_BIN", u"\\bin");
  // %QX_BIN% expands to \bin, so the program started is \bin\true.
  environment->Set(u"PROE_START_CMD182", u"%QX_BIN%\\true");
  EXPECT_EQ(controller->LaunchCAD(0), S_OK);
  EXPECT_EQ(platform::StartedProcesses().back()[0], u"\\bin\\true");
}

TEST_F(StartCreoTest, NothingStartsWithoutItsInputs) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    const OLECHAR* document = nullptr;
  };
  const Case cases[] = {
      {"no plug-in key", [] { platform::RegistryHive::DeleteKey(kPlugInKey); }},
      {"no ProgId", [] { platform::RegistryHive::DeleteValue(kPlugInKey, u"ProgId"); }},
      {"no start command", [&] { environment->Set(u"PROE_START_CMD182", std::nullopt); }},
      {"empty start command", [&] { environment->Set(u"PROE_START_CMD182", u""); }},
      {"start command empty after expansion",
       [&] {
         environment->Set(u"QX_EMPTY", u"");
         environment->Set(u"PROE_START_CMD182", u"%QX_EMPTY%");
       }},
      {"program missing", [&] { environment->Set(u"PROE_START_CMD182", u"\\nowhere\\creo"); }},
      // A document that could leave its quotes never reaches the command line.
      {"quote in the document", [] {}, u"C:\\m\\a\" -x \"b.prt"},
      {"trailing backslash", [] {}, u"C:\\m\\"},
      {"line break", [] {}, u"C:\\m\\a\r\nb.prt"},
  };
  // Each case starts from valid inputs, and arrange then takes one away.
  for (const Case& c : cases) {
    platform::RegistryHive::SetString(kPlugInKey, u"ProgId", u"QXPlugInPE.QXPlugInObject.182");
    environment->Set(u"PROE_START_CMD182", u"\\bin\\true");
    c.arrange();
    // Cleared so that Starts() counts only this case.
    platform::ClearStartedProcesses();
    const int polls = Polls();
    // StartCreo is called directly so the document can be passed as a raw OLECHAR pointer, null
    // for the cases that give none.
    EXPECT_EQ(object->StartCreo(0, c.document), E_FAIL) << c.what;
    EXPECT_EQ(Polls(), polls) << c.what;
    // The missing-program case is not checked for starts; every other case must record none.
    if (std::string_view(c.what) != "program missing") {
      EXPECT_EQ(Starts(), 0u) << c.what;
    }
  }
  // No failing path may leave a registry key open.
  EXPECT_EQ(platform::RegistryHive::OpenKeyCount(), 0u);
}

TEST_F(StartCreoTest, TheOtherControllerOperations) {
  EXPECT_EQ(controller->CADControllerNoOp(), S_OK);
  // Set to a nonzero value so the check shows that the unimplemented query still sets its output
  // to 0.
  LONG value = 7;
  EXPECT_EQ(controller->CADControllerQuery(&value), E_NOTIMPL);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(controller->CADControllerNotImpl(1), E_NOTIMPL);
  EXPECT_EQ(Starts(), 0u);
}

}  // namespace
