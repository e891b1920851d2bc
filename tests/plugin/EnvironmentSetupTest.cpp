/*
 * Checks how the module fills its environment variables from an install root.
 * SetupEnvironmentVariables walks the setting table in order and keeps values already set unless
 * forced. It builds later entries such as ORVEX182_DIR on the root actually in effect, and
 * prepends platform folders to PATH. FindInstallRoot picks the root from the module's path, and
 * SetupEnvironmentForModule chains the two. The shell fixture supplies an environment whose PATH
 * starts as /usr/bin:/bin, and each test reads results back through platform::GetEnv.
 */
#include "plugin/EnvironmentSetup.h"

#include <gtest/gtest.h>

#include <map>

#include "ShellFixture.h"
#include "platform/Module.h"
#include "platform/TextConversion.h"

namespace {

using Values = std::map<std::u16string, std::optional<std::u16string>>;

class EnvironmentSetupTest : public ShellTest {
 public:
  // Snapshots every variable named in the setting table, with an unset one mapping to an empty
  // optional, so comparing against a full expected map also checks which entries stayed unset.
  static Values Read() {
    Values values;
    for (const EnvironmentSetting& entry : EnvironmentSettings(u"")) values[entry.name] = platform::GetEnv(entry.name);
    return values;
  }
  // Default switches: neither debug tracing nor forced overwriting.
  static constexpr ModuleSwitches kNoSwitch{};
  // The three folders prepended to PATH for root C:\R; the tests append the fixture's starting
  // PATH after them.
  static constexpr std::u16string_view kPathPrefix =
      u"C:\\R\\Framework\\bin\\Win64;C:\\R\\tp\\IntelCompiler\\2015.0.179\\winx64;C:\\R\\tp\\IntelMKL\\2017.2.187\\winx64;";
};

TEST_F(EnvironmentSetupTest, AnEmptyEnvironmentGetsTheWholeTable) {
  SetupEnvironmentVariables(u"C:\\R", kNoSwitch);
  const Values expected{
      {u"TLX_ROOT182", u"C:\\R"},
      {u"ORVEX_SYSDIR", u"winx64"},
      {u"ORVEX_SYSDIR32", u"intel"},
      {u"ORVEX182_DIR", u"C:\\R\\ORVEX"},
      {u"TLX_LOCALE182", u"en-us"},
      {u"CADRZ_DOCDIR182", u"C:\\R\\CommonFiles\\help\\en-us\\docdeck"},
      {u"CADRZ_LIBDIR182", u"C:\\R\\CommonFiles\\Language\\en-us"},
      {u"KMP_WARNINGS", u"0"},
      {u"P_SCHEMA", u"C:\\R\\ZUNIT\\CADIntegration\\Parasolid\\PSchema"},
      {u"PATH", std::u16string(kPathPrefix) + u"/usr/bin:/bin"},
  };
  EXPECT_EQ(Read(), expected);
}

TEST_F(EnvironmentSetupTest, GivenValuesStayAndTheLaterEntriesBuildOnThem) {
  environment->Set(u"TLX_ROOT182", u"D:\\X");
  environment->Set(u"ORVEX_SYSDIR", u"linux64");
  environment->Set(u"KMP_WARNINGS", u"");  // empty counts as unset
  // TLX_ROOT182 keeps D:\X, and because entries are processed in table order, ORVEX182_DIR and
  // PATH are then built from D:\X rather than from the C:\R argument.
  SetupEnvironmentVariables(u"C:\\R", kNoSwitch);
  EXPECT_EQ(platform::GetEnv(u"TLX_ROOT182"), u"D:\\X");
  EXPECT_EQ(platform::GetEnv(u"ORVEX_SYSDIR"), u"linux64");
  EXPECT_EQ(platform::GetEnv(u"ORVEX182_DIR"), u"D:\\X\\ORVEX");
  EXPECT_EQ(platform::GetEnv(u"KMP_WARNINGS"), u"0");
  EXPECT_TRUE(platform::GetEnv(u"PATH")->starts_with(u"D:\\X\\Framework\\bin\\Win64;"));
}

TEST_F(EnvironmentSetupTest, TheForceSwitchOverwritesEveryVariable) {
  environment->Set(u"TLX_ROOT182", u"D:\\X");
  environment->Set(u"ORVEX_SYSDIR", u"linux64");
  environment->Set(u"ORVEX182_DIR", u"D:\\elsewhere");
  // With force, every entry is rewritten from the argument root, including ORVEX182_DIR that
  // already had a value.
  SetupEnvironmentVariables(u"C:\\R", ModuleSwitches{.debug = false, .force = true});
  EXPECT_EQ(platform::GetEnv(u"TLX_ROOT182"), u"C:\\R");
  EXPECT_EQ(platform::GetEnv(u"ORVEX_SYSDIR"), u"winx64");
  EXPECT_EQ(platform::GetEnv(u"ORVEX182_DIR"), u"C:\\R\\ORVEX");
}

TEST_F(EnvironmentSetupTest, PathGrowsByThePlatformFoldersOnEverySetUp) {
  // PATH is never treated as already set: each call prepends the folders again, so two calls leave
  // two copies.
  SetupEnvironmentVariables(u"C:\\R", kNoSwitch);
  SetupEnvironmentVariables(u"C:\\R", kNoSwitch);
  EXPECT_EQ(platform::GetEnv(u"PATH"), std::u16string(kPathPrefix) + std::u16string(kPathPrefix) + u"/usr/bin:/bin");
}

TEST_F(EnvironmentSetupTest, AnyValueOfTheEnableSwitchSkipsTheSetUp) {
  // Any non-empty ORV_CONFIG_ENABLE, even 0, skips the whole set-up, and force does not override
  // it; PATH keeps the fixture's value.
  for (const char16_t* value : {u"1", u"0", u"yes"}) {
    environment->Set(u"ORV_CONFIG_ENABLE", value);
    SetupEnvironmentVariables(u"C:\\R", ModuleSwitches{.debug = false, .force = true});
    EXPECT_FALSE(platform::GetEnv(u"TLX_ROOT182")) << platform::ToUtf8(value);
    EXPECT_EQ(platform::GetEnv(u"PATH"), u"/usr/bin:/bin");
  }
  // An empty value counts as unset, so the set-up runs again.
  environment->Set(u"ORV_CONFIG_ENABLE", u"");
  SetupEnvironmentVariables(u"C:\\R", kNoSwitch);
  EXPECT_EQ(platform::GetEnv(u"TLX_ROOT182"), u"C:\\R");
}

// Without an install root nothing may point into a folder made from nothing
// (a drive's root, or the working folder through a relative PATH entry).
TEST_F(EnvironmentSetupTest, WithoutAnInstallRootNothingIsBuiltOnIt) {
  // With an empty root and force, root-based entries stay unset and PATH gets no prefix, while
  // fixed values such as ORVEX_SYSDIR and KMP_WARNINGS are still set.
  SetupEnvironmentVariables(u"", ModuleSwitches{.debug = false, .force = true});
  const Values values = Read();
  EXPECT_FALSE(values.at(u"TLX_ROOT182"));
  EXPECT_FALSE(values.at(u"ORVEX182_DIR"));
  EXPECT_FALSE(values.at(u"P_SCHEMA"));
  EXPECT_EQ(values.at(u"PATH"), u"/usr/bin:/bin");
  EXPECT_EQ(values.at(u"ORVEX_SYSDIR"), u"winx64");
  EXPECT_EQ(values.at(u"KMP_WARNINGS"), u"0");

  // A root the installation gave is used as before.
  environment->Set(u"TLX_ROOT182", u"D:\\X");
  // Even with force, an empty root does not replace an existing TLX_ROOT182, and derived entries
  // follow D:\X.
  SetupEnvironmentVariables(u"", ModuleSwitches{.debug = false, .force = true});
  EXPECT_EQ(platform::GetEnv(u"TLX_ROOT182"), u"D:\\X");
  EXPECT_EQ(platform::GetEnv(u"ORVEX182_DIR"), u"D:\\X\\ORVEX");
}

TEST_F(EnvironmentSetupTest, TheDebugSwitchTracesEachStep) {
  environment->Set(u"KMP_WARNINGS", u"1");
  testing::internal::CaptureStdout();
  // FindInstallRoot traces the module path and the root it found, empty here because no
  // commonfiles folder exists; set-up then prints one line per table entry, setting or ignoring,
  // in table order.
  const std::u16string root = FindInstallRoot(u"C:\\nowhere\\m.dll", ModuleSwitches{.debug = true});
  SetupEnvironmentVariables(u"C:\\R", ModuleSwitches{.debug = true});
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(root, u"");
  EXPECT_EQ(out,
            "Module path: C:\\nowhere\\m.dll\n"
            "TLX_ROOT182 path: \n"
            "TLX_ROOT182 setting to C:\\R\n"
            "ORVEX_SYSDIR setting to winx64\n"
            "ORVEX_SYSDIR32 setting to intel\n"
            "ORVEX182_DIR setting to C:\\R\\ORVEX\n"
            "TLX_LOCALE182 setting to en-us\n"
            "CADRZ_DOCDIR182 setting to C:\\R\\CommonFiles\\help\\en-us\\docdeck\n"
            "CADRZ_LIBDIR182 setting to C:\\R\\CommonFiles\\Language\\en-us\n"
            "KMP_WARNINGS ignoring, already set to 1\n"
            "P_SCHEMA setting to C:\\R\\ZUNIT\\CADIntegration\\Parasolid\\PSchema\n"
            "PATH setting to " +
                platform::ToUtf8(kPathPrefix) + "/usr/bin:/bin\n");
}

TEST_F(EnvironmentSetupTest, TheInstallRootIsTheNearestFolderWithCommonfilesOutsideZunit) {
  const std::u16string module = u"C:\\P\\v182\\zunit\\CADIntegration\\bin\\winx64\\m.dll";
  // Nothing above the module: no root, not the drive.
  EXPECT_EQ(FindInstallRoot(module, {}), u"");
  // A commonfiles folder at the drive root does not make the drive the root.
  MakeFolder(u"C:\\commonfiles");
  EXPECT_EQ(FindInstallRoot(module, {}), u"");
  // A commonfiles folder inside zunit is no install root.
  MakeFolder(u"C:\\P\\v182\\zunit\\commonfiles");
  EXPECT_EQ(FindInstallRoot(module, {}), u"");
  MakeFolder(u"C:\\P\\commonfiles");
  EXPECT_EQ(FindInstallRoot(module, {}), u"C:\\P");
  MakeFolder(u"C:\\P\\v182\\commonfiles");
  // Searching upward from the module's folder, the nearer qualifying ancestor wins over C:\P.
  EXPECT_EQ(FindInstallRoot(module, {}), u"C:\\P\\v182");
  // A file of that name is not a folder.
  WriteFile(u"C:\\P\\v182\\zunit\\CADIntegration\\bin\\commonfiles", "");
  EXPECT_EQ(FindInstallRoot(module, {}), u"C:\\P\\v182");
}

TEST_F(EnvironmentSetupTest, TheModuleItselfFindsItsRoot) {
  MakeInstall(kInstallRoot);
  // The overridden module name lets SetupEnvironmentForModule derive the root from the
  // installation just made.
  platform::OverrideModuleFileName(kModuleFile);
  SetupEnvironmentForModule(nullptr);
  EXPECT_EQ(platform::GetEnv(u"TLX_ROOT182"), kInstallRoot);
  // A name that does not fit the buffer cannot be read: no root.
  platform::OverrideModuleFileName(u"C:\\" + std::u16string(300, u'x') + u"\\m.dll");
  EXPECT_EQ(GetModuleFileNameWide(nullptr), u"");
}

// A folder name with percent signs is part of the path, not a reference.
TEST_F(EnvironmentSetupTest, TheRootIsSetAsFound) {
  environment->Set(u"QX_X", u"elsewhere");
  // The root is stored literally: %QX_X% is not expanded, either in TLX_ROOT182 or in entries
  // built from it.
  SetupEnvironmentVariables(u"C:\\a%QX_X%b", kNoSwitch);
  EXPECT_EQ(platform::GetEnv(u"TLX_ROOT182"), u"C:\\a%QX_X%b");
  EXPECT_EQ(platform::GetEnv(u"ORVEX182_DIR"), u"C:\\a%QX_X%b\\ORVEX");
}

TEST_F(EnvironmentSetupTest, LongValuesAreReadAndExpandedWhole) {
  const std::u16string longValue(1000, u'v');
  environment->Set(u"QX_LONG", longValue);
  std::u16string value;
  // A 1000-character value comes back whole, and expansion substitutes it in full.
  EXPECT_TRUE(ReadEnvironmentVariable(u"QX_LONG", &value));
  EXPECT_EQ(value, longValue);
  EXPECT_EQ(ExpandEnvironmentString(u"<%QX_LONG%>"), u"<" + longValue + u">");
  // An unknown reference is left as written.
  EXPECT_EQ(ExpandEnvironmentString(u"%QX_UNKNOWN%\\x"), u"%QX_UNKNOWN%\\x");
  environment->Set(u"QX_EMPTY", u"");
  // An empty value reads as absent, just like an unset one.
  EXPECT_FALSE(ReadEnvironmentVariable(u"QX_EMPTY", &value));
  EXPECT_FALSE(ReadEnvironmentVariable(u"QX_UNSET", &value));
}

}  // namespace
