/*
 * Tests starting and ending the plug-in inside the CAD session. CreoApplicationStart finds the
 * install from the module's place, sets the environment, loads the libraries, and registers a
 * plug-in object with the host under "ProEngineer". It then adds five commands, reached through
 * either the old menu or a ribbon file. CreoApplicationEnd disconnects from the host, releases
 * held sub-assembly containers and reports the process gone. A missing library or a failing host
 * call makes the start return 1 and leaves nothing registered. Tests that start more than once
 * reset the session and shell state between rounds.
 */
#include "plugin/CreoApplication.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "ShellFixture.h"
#include "host/ClassIds.h"
#include "host/HostModel.h"
#include "model/SubassemblyPartMap.h"
#include "platform/ClassRegistry.h"
#include "platform/Files.h"
#include "platform/Module.h"
#include "platform/PathMapping.h"
#include "platform/Process.h"
#include "plugin/CQXPlugInObject.h"
#include "plugin/CreoShellState.h"
#include "sim/creo/Session.h"
#include "sim/host/MessageTexts.h"

namespace {

class CreoApplicationTest : public ShellTest {
 public:
  void SetUp() override {
    ShellTest::SetUp();
    // The install is laid out at kInstallRoot, and the module is placed where the start derives
    // the root and library folder from.
    MakeInstall(kInstallRoot);
    platform::OverrideModuleFileName(kModuleFile);
  }

  // The strings are copied into this frame, so the argv pointers stay valid for the whole call;
  // the first argument plays the program name.
  int Start(std::vector<std::string> arguments = {"creo"}) {
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    return CreoApplicationStart(static_cast<int>(argv.size()), argv.data(), "18.2", "2017");
  }
  // The plug-in object the start registered.
  static CQXPlugInObject* Registered() {
    // The shell state keeps an interface pointer, so it is cast down through
    // IOrvDispatchImpl<IPmPlugIn> to reach CQXPlugInObject's own accessors.
    return static_cast<CQXPlugInObject*>(static_cast<IOrvDispatchImpl<IPmPlugIn>*>(ShellState().registeredPlugIn.Get()));
  }
  sim::Session& session() { return sim::Session::Get(); }
};

TEST_F(CreoApplicationTest, StartRegistersThePlugInAndAddsTheCommands) {
  ASSERT_EQ(Start(), 0);
  // The environment came from the module's place, the libraries from its root.
  EXPECT_EQ(platform::GetEnv(u"TLX_ROOT182"), kInstallRoot);
  EXPECT_NE(ShellState().corelink, nullptr);
  EXPECT_NE(ShellState().orvXml, nullptr);
  // Registered with the host under "ProEngineer" by this process.
  ASSERT_EQ(host->Data().connections.size(), 1u);
  EXPECT_EQ(host->Data().connections[0].name, u"ProEngineer");
  EXPECT_EQ(ShellState().registeredProcessId, GetCurrentProcessId());
  // The host holds the very object the shell state keeps, not a copy.
  EXPECT_EQ(host->PlugIn().Get(), ShellState().registeredPlugIn.Get());
  // None of the default arguments contains the switch, so the flag stays 0.
  EXPECT_EQ(Registered()->GetKillProcessAtEnd(), 0);

  // These are the commands in the order they are added, with their icon files. Every one has
  // priority 3 and is always available.
  const std::vector<std::pair<std::string, std::string>> commands{
      {"Start Homedeck_version182", "Orvex.gif"},
      {"Start Prax_version182", "Orvex.gif"},
      {"Start NamedSelection_version182", "NS4PEIcon.gif"},
      {"Kalvane_version182 Help", "help.gif"},
      {"AboutKV182...", "about.gif"},
  };
  ASSERT_EQ(session().Commands().size(), commands.size());
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const sim::CommandRecord& command = session().Commands()[i];
    EXPECT_EQ(command.name, commands[i].first);
    EXPECT_EQ(command.icon, commands[i].second);
    EXPECT_EQ(command.priority, 3);
    EXPECT_EQ(command.access(), PRO_CMD_ACCESS_AVAILABLE);
  }
}

// The host connection reaches the plug-in object: its events go to the host.
TEST_F(CreoApplicationTest, TheRegisteredPlugInReportsThroughTheConnection) {
  ASSERT_EQ(Start(), 0);
  EXPECT_EQ(Registered()->GetHostConnection(), ShellState().hostConnection.Get());
  // A host model is made first, so the error report that follows can reach the host as exactly one
  // Error event.
  ASSERT_EQ(Registered()->EnsureHostModel(), S_OK);
  Registered()->ReportError(u"PI_ERR_EXCEPTION");
  ASSERT_EQ(host->Texts(simhost::EventRecord::Type::Error).size(), 1u);
}

TEST_F(CreoApplicationTest, KillAtEndIsSetByAnyArgumentContainingTheSwitch) {
  // The switch is matched inside a longer argument, so "x-KillProcessAtEndy" still sets the flag
  // to 1.
  ASSERT_EQ(Start({"creo", "-g:no_graphics", "x-KillProcessAtEndy"}), 0);
  EXPECT_EQ(Registered()->GetKillProcessAtEnd(), 1);
}

TEST_F(CreoApplicationTest, TheOldMenuOnlyForOne) {
  // Only the exact value "1" selects the old menu; "0", "11", an empty value and an unset variable
  // all load the ribbon file. Each round resets the session and shell state and ends the
  // application, so every start begins from nothing.
  for (const std::optional<std::u16string_view> value :
       {std::optional<std::u16string_view>(u"1"), {u"0"}, {u"11"}, {u""}, {std::nullopt}}) {
    session().Reset();
    ResetShellState();
    environment->Set(u"ORV_CREO_USE_OLD_MENU", value);
    ASSERT_EQ(Start(), 0);
    // An unset optional compares unequal to "1", so it falls into the ribbon branch.
    const bool old = value == u"1";
    const std::string label = platform::ToUtf8(value.value_or(u"(unset)"));
    if (old) {
      ASSERT_EQ(session().Menus().size(), 1u) << label;
      EXPECT_EQ(session().Menus()[0].name, "Orvex_KV_version182");
      EXPECT_EQ(session().Menus()[0].labelKey, "KVVER18_2 Qui_Span_version182");
      EXPECT_EQ(session().Menus()[0].neighbour, "Windows");
      // The menu goes before the "Windows" menu, not after it.
      EXPECT_FALSE(session().Menus()[0].addAfter);
      EXPECT_EQ(session().Menus()[0].messageFile, u"KV182MSF.txt");
      ASSERT_EQ(session().PushButtons().size(), 5u);
      const sim::PushButtonRecord& about = session().PushButtons()[4];
      EXPECT_EQ(about.name, "AboutKV182...");
      EXPECT_EQ(about.labelKey, "KVVER18_2 About Kalvane_version182");
      EXPECT_EQ(about.helpKey, "KVVER18_2 Run About Kalvane_version182");
      // The fifth push button, About, runs the fifth command added.
      EXPECT_EQ(about.commandId, session().Commands()[4].id);
      EXPECT_TRUE(session().RibbonFiles().empty());
    } else {
      EXPECT_TRUE(session().Menus().empty()) << label;
      EXPECT_TRUE(session().PushButtons().empty()) << label;
      EXPECT_EQ(session().RibbonFiles(), std::vector<std::u16string>{u"KV182ToolkitRibbonUI.rbn"}) << label;
    }
    EXPECT_EQ(session().Commands().size(), 5u) << label;
    // Ending here lets the next round start again in the same process.
    CreoApplicationEnd();
  }
}

// The CAD program shows the commands' labels and help texts from the message
// file, and places the commands by the ribbon file: each must be there.
TEST_F(CreoApplicationTest, TheResourcesNameEveryCommandAndKey) {
  // The test reads the shipped message and ribbon files from QX_TEST_DATA/../../resources, so that
  // variable must be set.
  const std::filesystem::path resources = std::filesystem::path(std::getenv("QX_TEST_DATA")) / ".." / ".." / "resources";
  const std::optional<std::string> messages = platform::ReadTextFile(platform::ToWindowsPath((resources / "KV182MSF.txt").string()));
  const std::optional<std::string> ribbon =
      platform::ReadTextFile(platform::ToWindowsPath((resources / "KV182ToolkitRibbonUI.rbn").string()));
  ASSERT_TRUE(messages && ribbon);
  environment->Set(u"ORV_CREO_USE_OLD_MENU", u"1");
  ASSERT_EQ(Start(), 0);
  // The menu label plus a label key and a help key for each of the five buttons gives 11 keys.
  std::vector<std::string> keys{session().Menus().at(0).labelKey};
  for (const sim::PushButtonRecord& button : session().PushButtons()) {
    keys.push_back(button.labelKey);
    keys.push_back(button.helpKey);
  }
  ASSERT_EQ(keys.size(), 11u);
  for (const std::string& key : keys) {
    // The message file must hold each key followed by a line break, and the ribbon file must hold
    // it in quotes.
    EXPECT_NE(messages->find(key + "\n"), std::string::npos) << key;
    EXPECT_NE(ribbon->find("\"" + key + "\""), std::string::npos) << key;
  }
  for (const sim::CommandRecord& command : session().Commands()) {
    // Each command must appear as Command="name" in the ribbon, and its icon must exist among the
    // resources.
    EXPECT_NE(ribbon->find("Command=\"" + command.name + "\""), std::string::npos) << command.name;
    EXPECT_TRUE(std::filesystem::exists(resources / command.icon)) << command.icon;
  }
}

TEST_F(CreoApplicationTest, FailuresRefuseTheStart) {
  struct Case {
    const char* what;
    std::vector<std::string> libraries;
    const char* failingHostCall;
  };
  // The first two cases leave out Corelink or OrvXML. The last three install all libraries but
  // fail one host call.
  const Case cases[] = {
      {"no Corelink", {"xerces-c_3_1.dll", "XalanMessages_1_11.dll", "Xalan-C_1_11.dll", "OrvXML.dll"}, nullptr},
      {"no OrvXML", {"Corelink.182.dll", "xerces-c_3_1.dll", "XalanMessages_1_11.dll", "Xalan-C_1_11.dll"}, nullptr},
      {"no settings object", kPlatformLibraries, "HostSettings::Create"},
      {"no host connection", kPlatformLibraries, "HostConnection::Create"},
      {"registration refused", kPlatformLibraries, "HostConnection::Connect"},
  };
  for (const Case& c : cases) {
    ResetShellState();
    // The install is rebuilt for each case, so a library left out in one case cannot linger into
    // the next.
    std::filesystem::remove_all(PathOf(kInstallRoot));
    MakeInstall(kInstallRoot, c.libraries);
    // The failure is set for the next call by number, so it hits the call this start makes however
    // many calls earlier tests made.
    if (c.failingHostCall) host->Faults().FailOnce(c.failingHostCall, host->Faults().Calls(c.failingHostCall) + 1);
    EXPECT_EQ(Start(), 1) << c.what;
    EXPECT_TRUE(session().Commands().empty()) << c.what;
    EXPECT_FALSE(ShellState().registeredPlugIn) << c.what;
    EXPECT_TRUE(host->Data().plugIns.empty()) << c.what;
    // A refused link is not kept: the end has nothing to disconnect or report.
    EXPECT_FALSE(ShellState().hostConnection) << c.what;
    CreoApplicationEnd();
    // A refused start leaves no process to report released at the end.
    EXPECT_TRUE(host->Data().releasedProcesses.empty()) << c.what;
  }
}

TEST_F(CreoApplicationTest, EndDisconnectsAndReportsTheProcessGone) {
  ASSERT_EQ(Start(), 0);
  // A sub-assembly container the module still holds goes before the runtime.
  ComPtr<HostModel> model;
  // A real host part is put into the sub-assembly map, so the test can show the end empties the
  // map.
  ASSERT_EQ(OrvAtlCoCreateInstance(CLSID_HostModel, nullptr, CLSCTX_INPROC_SERVER, model), S_OK);
  ComPtr<HostAssemblyPart> container;
  ASSERT_EQ(model->CreatePart(container.Put()), S_OK);
  SubassemblyParts().emplace(u"sub", container);
  CreoApplicationEnd();
  EXPECT_TRUE(SubassemblyParts().empty());
  ASSERT_EQ(host->Data().connections.size(), 1u);
  EXPECT_TRUE(host->Data().connections[0].disconnected);
  // The end reports this process released exactly once.
  EXPECT_EQ(host->Data().releasedProcesses, std::vector<ULONG>{GetCurrentProcessId()});
  EXPECT_TRUE(host->Data().plugIns.empty());
  EXPECT_FALSE(ShellState().registeredPlugIn);
  EXPECT_FALSE(ShellState().hostConnection);
  EXPECT_EQ(ShellState().registeredProcessId, 0u);
  // The libraries stay loaded.
  EXPECT_NE(ShellState().corelink, nullptr);
  // Without a registry object there is nobody to tell.
  ASSERT_EQ(Start(), 0);
  // With the registry object failing, the end still clears the id but reports nothing, so the
  // released list keeps its single entry.
  host->Faults().FailOnce("HostPluginRegistry::Create", host->Faults().Calls("HostPluginRegistry::Create") + 1);
  CreoApplicationEnd();
  EXPECT_EQ(host->Data().releasedProcesses.size(), 1u);
  EXPECT_EQ(ShellState().registeredProcessId, 0u);
}

}  // namespace
