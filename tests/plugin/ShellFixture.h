// What the tests of the module's start, commands and frame share: a drive
// root of their own, an environment with none of the platform's variables, an
// install folder with the platform's libraries (as stand-in files), and a
// fresh shell state, simulated session and recording host.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Environment.h"
#include "platform/TextConversion.h"
#include "sim/host/Recorder.h"

// The platform's library files in the runtime folder.
inline const std::vector<std::string> kPlatformLibraries = {"Corelink.182.dll", "xerces-c_3_1.dll",
                                                            "XalanMessages_1_11.dll", "Xalan-C_1_11.dll",
                                                            "OrvXML.dll"};

// Unsets (or sets) variables for the life of the object.
class EnvironmentScope {
 public:
  EnvironmentScope(std::initializer_list<std::u16string_view> unset);
  void Set(std::u16string_view name, std::optional<std::u16string_view> value);

 private:
  std::vector<std::unique_ptr<platform::ScopedEnv>> scopes_;
};

// Every variable the set-up, the start and the commands read.
EnvironmentScope CleanPlatformEnvironment();

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:
  // The POSIX path of a Windows-shaped path under the test's drive root.
  std::filesystem::path PathOf(std::u16string_view windowsPath) const;
  void MakeFolder(std::u16string_view windowsPath) const;
  void WriteFile(std::u16string_view windowsPath, std::string_view content) const;
  // An install root with commonfiles and the given libraries in
  // root\zunit\Bin\winx64.
  void MakeInstall(std::u16string_view root, const std::vector<std::string>& libraries = kPlatformLibraries) const;
  // Frees the loaded libraries and forgets the shell's state.
  static void ResetShellState();

  static constexpr std::u16string_view kInstallRoot = u"C:\\Orvex\\v182";
  static constexpr std::u16string_view kModuleFile = u"C:\\Orvex\\v182\\zunit\\CADIntegration\\bin\\winx64\\QXPlugInPE.dll";

  std::unique_ptr<EnvironmentScope> environment;
  std::unique_ptr<simhost::Recorder> host;

 private:
  std::filesystem::path driveRoot_;
};
