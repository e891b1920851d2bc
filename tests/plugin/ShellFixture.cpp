/*
 * Sets up and tears down the fixture the shell tests share. SetUp gives each test a fresh
 * temporary folder as the drive root that Windows-shaped paths map into, and unsets the listed
 * variables while fixing PATH. It also clears the registry, message boxes, started processes and
 * the simulated session, and switches to a manual clock. TearDown undoes this: it resets the shell
 * state before the host is dropped, puts back the clock, module file name and OS version, and
 * removes the folder last. The file helpers turn Windows paths into POSIX paths under that root
 * before they touch the disk.
 */
#include "ShellFixture.h"

#include <fstream>

#include "model/CPENSHelper2.h"
#include "platform/ClassRegistry.h"
#include "platform/Clock.h"
#include "platform/Library.h"
#include "platform/MessageBox.h"
#include "platform/Module.h"
#include "platform/OsVersion.h"
#include "platform/PathMapping.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/TextConversion.h"
#include "plugin/CreoShellState.h"
#include "sim/creo/Session.h"
#include "tests/common/UniqueTempFolder.h"

EnvironmentScope::EnvironmentScope(std::initializer_list<std::u16string_view> unset) {
  // Passing no value makes the scope unset the variable.
  for (std::u16string_view name : unset) Set(name, std::nullopt);
}

void EnvironmentScope::Set(std::u16string_view name, std::optional<std::u16string_view> value) {
  // Each call adds its own scope in call order, so a later Set of the same name layers over an
  // earlier one; unique_ptr keeps each scope's address fixed as the vector grows.
  scopes_.push_back(std::make_unique<platform::ScopedEnv>(name, value));
}

EnvironmentScope CleanPlatformEnvironment() {
  return EnvironmentScope{u"TLX_ROOT182",     u"ORVEX_SYSDIR",     u"ORVEX_SYSDIR32",   u"ORVEX182_DIR",
                          u"TLX_LOCALE182",   u"CADRZ_DOCDIR182",  u"CADRZ_LIBDIR182",  u"KMP_WARNINGS",
                          u"P_SCHEMA",        u"ORV_CONFIG_ENABLE", u"ORV_CONFIG_DEBUG", u"ORV_CONFIG_FORCE",
                          u"ORV_CREO_USE_OLD_MENU", u"PROE_START_CMD182", u"ORV_PE_LOGGER_ENABLED",
                          u"USE_ACTIVE_PROI_MODEL"};
}

void ShellTest::SetUp() {
  driveRoot_ = MakeUniqueTempFolder("qx-shell-");
  platform::SetDriveRoot(driveRoot_.string());
  // PATH is set inside the same scope object, so destroying it in TearDown covers PATH too.
  environment = std::make_unique<EnvironmentScope>(CleanPlatformEnvironment());
  environment->Set(u"PATH", u"/usr/bin:/bin");
  sim::Session::Reset();
  platform::RegistryHive::Clear();
  platform::ClearRecordedMessageBoxes();
  platform::ClearStartedProcesses();
  platform::UseManualClock();
  // Runs before the host exists, so libraries or process handles left over from an earlier test
  // are released first.
  ResetShellState();
  host = std::make_unique<simhost::Recorder>();
}

void ShellTest::TearDown() {
  ResetShellState();
  host.reset();
  platform::UseRealClock();
  platform::OverrideModuleFileName(u"");
  platform::SetOsVersion(6, 1);
  platform::RegistryHive::Clear();
  environment.reset();
  // The platform's drive root is not reset here; the folder goes only after the environment scopes
  // are gone.
  std::filesystem::remove_all(driveRoot_);
}

std::filesystem::path ShellTest::PathOf(std::u16string_view windowsPath) const {
  return platform::ToPosixPath(windowsPath);
}

void ShellTest::MakeFolder(std::u16string_view windowsPath) const {
  std::filesystem::create_directories(PathOf(windowsPath));
}

void ShellTest::WriteFile(std::u16string_view windowsPath, std::string_view content) const {
  const std::filesystem::path path = PathOf(windowsPath);
  std::filesystem::create_directories(path.parent_path());
  // The parent folders are created first so any nested path can be written; the temporary ofstream
  // writes the bytes unchanged and closes at the end of the statement.
  std::ofstream(path, std::ios::binary) << content;
}

void ShellTest::MakeInstall(std::u16string_view root, const std::vector<std::string>& libraries) const {
  const std::u16string base(root);
  MakeFolder(base + u"\\commonfiles");
  MakeFolder(base + u"\\zunit\\Bin\\winx64");
  // Each UTF-8 library name is converted to UTF-16 to build the file's path.
  for (const std::string& library : libraries)
    WriteFile(base + u"\\zunit\\Bin\\winx64\\" + platform::ToUtf16(library), "stand-in");
}

void ShellTest::ResetShellState() {
  ReleaseNamedSelectionHelper();
  CreoShellState& state = ShellState();
  // Only non-null handles are freed.
  for (HMODULE library : {state.corelink, state.xerces, state.xalanMessages, state.xalan, state.orvXml})
    if (library) FreeLibrary(library);
  if (state.lastLaunched) {
    // Waits with no time limit for the last started process to end before closing its handle, so
    // no test leaves it running.
    WaitForSingleObject(state.lastLaunched, INFINITE);
    CloseHandle(state.lastLaunched);
  }
  // Assigning a default state drops every handle freed above, so the next test starts from
  // nothing.
  state = CreoShellState{};
}
