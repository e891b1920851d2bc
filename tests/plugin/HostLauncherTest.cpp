#include "plugin/HostLauncher.h"

#include <gtest/gtest.h>

#include "FakePlugIn.h"
#include "ShellFixture.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "plugin/CommandLineText.h"
#include "plugin/CreoCommands.h"
#include "plugin/CreoShellState.h"
#include "plugin/IntegrationRegistry.h"
#include "sim/host/MessageTexts.h"

namespace {

using Argv = std::vector<std::u16string>;

std::u16string Text(std::u16string_view key) { return std::u16string(simhost::MessageText(key).value_or(u"")); }

class HostLauncherTest : public ShellTest {
 public:
  void SetUp() override {
    ShellTest::SetUp();
    Register(u"C:\\w\\a.prt");
    SetStartCommand(u"\\bin\\true");
  }
  static void Register(std::u16string document, HRESULT result = S_OK) {
    ShellState().registeredPlugIn = platform::MakeComObject<FakePlugIn>(std::move(document), result).Get();
    ShellState().registeredProcessId = 4711;
  }
  static void SetStartCommand(std::u16string_view command) {
    platform::RegistryHive::SetString(kIntegrationKey, u"StartAppKV2_64", command);
  }
  static std::size_t Starts() { return platform::StartedProcesses().size(); }
  static Argv LastStart() { return platform::StartedProcesses().back(); }
};

TEST_F(HostLauncherTest, TheArgumentTextOfEachApplication) {
  EXPECT_EQ(BuildLaunchArguments(HostApplication::GeometrySystem, u"ProEngineer[4711]", u"C:\\w\\a.prt"),
            u" -I \"-EContourix.CreateGeometrySystemWithActiveCAD(PlugInName=\\\\\\\"ProEngineer[4711]\\\\\\\","
            u"FilePath=r\\\\\\\"C:\\w\\a.prt\\\\\\\")\"");
  EXPECT_EQ(BuildLaunchArguments(HostApplication::SimulationStudy, u"ProEngineer[4711]", u"C:\\w\\a.prt"),
            u" -wPraxHTML -cPraxUI -I \"-EStudy.LaunchOMXFromCAD(PlugInName=\\\\\\\"ProEngineer[4711]\\\\\\\","
            u"FilePath=r\\\\\\\"C:\\w\\a.prt\\\\\\\")\"");
}

// The started program gets the script call as one argument, the document
// inside it exactly as named.
TEST_F(HostLauncherTest, EachLauncherStartsItsArgumentVector) {
  EXPECT_EQ(OnStartHomedeck(), 0);
  EXPECT_EQ(LastStart(), (Argv{u"\\bin\\true", u"-I",
                               u"-EContourix.CreateGeometrySystemWithActiveCAD(PlugInName=\\\"ProEngineer[4711]\\\","
                               u"FilePath=r\\\"C:\\w\\a.prt\\\")"}));
  ResetShellState();
  Register(u"C:\\my models\\Größe (2).prt");
  EXPECT_EQ(OnStartPrax(), 0);
  EXPECT_EQ(LastStart(), (Argv{u"\\bin\\true", u"-wPraxHTML", u"-cPraxUI", u"-I",
                               u"-EStudy.LaunchOMXFromCAD(PlugInName=\\\"ProEngineer[4711]\\\","
                               u"FilePath=r\\\"C:\\my models\\Größe (2).prt\\\")"}));
}

TEST_F(HostLauncherTest, TheStartCommandIsExpanded) {
  environment->Set(u"QX_BIN", u"\\bin");
  SetStartCommand(u"%QX_BIN%\\true -x");
  EXPECT_EQ(LaunchHostApplication(HostApplication::GeometrySystem), 0);
  EXPECT_EQ(LastStart()[0], u"\\bin\\true");
  EXPECT_EQ(LastStart()[1], u"-x");
}

// A name that could end the quoted script text early (a quote, a trailing
// backslash before the closing quote, a line break) never reaches a command.
TEST_F(HostLauncherTest, ADocumentNameThatCouldLeaveItsQuotesIsRefused) {
  const std::u16string_view names[] = {u"C:\\w\\a\".prt", u"C:\\w\\a.prt\\", u"C:\\w\\a\n.prt", u"C:\\w\\a\t.prt",
                                        u"C:\\w\\\\\"),__import__(\"os\").system(\"x\")#.prt"};
  for (const std::u16string_view name : names) {
    ResetShellState();
    Register(std::u16string(name));
    EXPECT_EQ(OnStartHomedeck(), 1) << platform::ToUtf8(name);
    EXPECT_EQ(OnStartPrax(), 1) << platform::ToUtf8(name);
    EXPECT_FALSE(BuildLaunchArguments(HostApplication::GeometrySystem, u"ProEngineer[1]", name));
  }
  EXPECT_EQ(Starts(), 0u);
}

// The registry's command names its program by an absolute path, or the
// module starts nothing: a bare or relative name would be searched for from
// the working folder.
TEST_F(HostLauncherTest, OnlyAProgramNamedByAnAbsolutePathIsStarted) {
  struct Case {
    std::u16string_view command, program;
    bool started;
  };
  const Case cases[] = {
      {u"\\bin\\true -x", u"\\bin\\true", true},
      {u"  \"C:\\Program Files\\app.exe\" -x", u"C:\\Program Files\\app.exe", true},
      {u"\\\\server\\share\\app.exe", u"\\\\server\\share\\app.exe", true},
      {u"true -x", u"true", false},
      {u"bin\\true", u"bin\\true", false},
      {u"..\\bin\\true", u"..\\bin\\true", false},
      {u"C:app.exe", u"C:app.exe", false},
      {u"\"app.exe\" C:\\x", u"app.exe", false},
      {u"\"\" \\bin\\true", u"", false},
      {u"", u"", false},
  };
  for (const Case& c : cases) {
    const std::string name = platform::ToUtf8(c.command);
    EXPECT_EQ(CommandLineProgram(c.command), c.program) << name;
    EXPECT_EQ(StartsAbsoluteProgram(c.command), c.started) << name;
  }
  // The help command too.
  platform::RegistryHive::SetString(kIntegrationKey, u"StartAppHelp", u"true index.html");
  EXPECT_EQ(OnHelp(), 1);
  SetStartCommand(u"true -x");
  EXPECT_EQ(OnStartHomedeck(), 1);
  EXPECT_EQ(Starts(), 0u);
}

TEST_F(HostLauncherTest, NothingStartsWithoutTheRegistryValueOrTheDocument) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  const Case cases[] = {
      {"no document", [] { Register(u"", E_FAIL); }},
      {"no registered plug-in", [] { ShellState().registeredPlugIn = nullptr; }},
      {"no key", [] { platform::RegistryHive::DeleteKey(kIntegrationKey); }},
      {"no value", [] { platform::RegistryHive::DeleteValue(kIntegrationKey, u"StartAppKV2_64"); }},
      // 260 characters and the terminator do not fit in 520 bytes.
      {"value too long", [] { SetStartCommand(u"\\bin\\" + std::u16string(255, u't')); }},
      {"expansion too long", [&] { environment->Set(u"QX_LONG", std::u16string(300, u'x')); SetStartCommand(u"%QX_LONG%"); }},
      {"command line too long", [] { Register(u"C:\\" + std::u16string(900, u'd') + u".prt"); }},
      {"program missing", [] { SetStartCommand(u"\\nowhere\\launcher"); }},
  };
  for (const Case& c : cases) {
    ResetShellState();
    Register(u"C:\\w\\a.prt");
    SetStartCommand(u"\\bin\\true");
    c.arrange();
    platform::ClearStartedProcesses();
    EXPECT_EQ(LaunchHostApplication(HostApplication::GeometrySystem), 1) << c.what;
    EXPECT_EQ(ShellState().lastLaunched, nullptr) << c.what;
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty()) << c.what;
  }
}

TEST_F(HostLauncherTest, ASecondLaunchWhileTheFirstRunsShowsAMessage) {
  // A program that runs on whatever switches the launcher adds.
  SetStartCommand(u"\\bin\\sh -c \"sleep 1\"");
  ASSERT_EQ(OnStartHomedeck(), 0);
  // The study is refused too, whichever launcher started the running one.
  EXPECT_EQ(OnStartPrax(), 1);
  EXPECT_EQ(Starts(), 1u);
  ASSERT_EQ(platform::RecordedMessageBoxes().size(), 1u);
  const platform::RecordedMessageBox box = platform::RecordedMessageBoxes()[0];
  EXPECT_EQ(box.text, Text(u"PI_MENU_START_APP_RUNNING"));
  EXPECT_EQ(box.caption, Text(u"PI_MENU_START_APP_RUNNING_TITLE"));
  EXPECT_EQ(box.type, MB_TASKMODAL | MB_ICONINFORMATION);

  // Without the message service the box cannot be filled: another one starts.
  host->Faults().FailOnce("HostModel::Create", host->Faults().Calls("HostModel::Create") + 1);
  EXPECT_EQ(OnStartPrax(), 0);
  EXPECT_EQ(Starts(), 2u);

  // Once it has ended, a new one starts.
  WaitForSingleObject(ShellState().lastLaunched, INFINITE);
  EXPECT_EQ(OnStartHomedeck(), 0);
  EXPECT_EQ(Starts(), 3u);
  EXPECT_EQ(platform::RecordedMessageBoxes().size(), 1u);
}

// A handle that no longer answers is not an application that runs: the
// launch starts one instead of reporting a start it did not make.
TEST_F(HostLauncherTest, AnUnreadableLastApplicationDoesNotBlockTheNext) {
  ASSERT_EQ(OnStartHomedeck(), 0);
  WaitForSingleObject(ShellState().lastLaunched, INFINITE);
  CloseHandle(ShellState().lastLaunched);  // the handle now answers nothing
  EXPECT_EQ(OnStartHomedeck(), 0);
  EXPECT_EQ(Starts(), 2u);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(ShellState().lastLaunched, &code));
}

}  // namespace
