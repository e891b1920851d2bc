#include "plugin/RuntimeLibraries.h"

#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "platform/Module.h"
#include "plugin/CreoShellState.h"

namespace {

class RuntimeLibrariesTest : public ShellTest {
 public:
  static std::u16string FileOf(HMODULE library) {
    WCHAR name[512];
    const DWORD n = GetModuleFileNameW(library, name, 512);
    return std::u16string(name, n);
  }
};

TEST_F(RuntimeLibrariesTest, TheRuntimeFolderIsBuiltFromTheRootAndTheSystemFolder) {
  struct Case {
    std::optional<std::u16string_view> root, sysDir;
    std::u16string_view folder;
  };
  const Case cases[] = {
      {u"C:\\P", u"winx64", u"C:\\P\\zunit\\Bin\\winx64\\"},
      {u"C:\\P\\", u"winx64", u"C:\\P\\zunit\\Bin\\winx64\\"},
      {u"C:\\P", std::nullopt, u"C:\\P\\zunit\\Bin\\\\"},
      {u"\\\\server\\P", u"winx64", u"\\\\server\\P\\zunit\\Bin\\winx64\\"},
      {std::nullopt, u"winx64", u""},
      {u"", u"winx64", u""},
      // A root that is not absolute would be looked for from the working
      // folder: it counts as none.
      {u"P", u"winx64", u""},
      {u"..\\P", u"winx64", u""},
      {u"C:P", u"winx64", u""},
  };
  for (const Case& c : cases) {
    environment->Set(u"TLX_ROOT182", c.root);
    environment->Set(u"ORVEX_SYSDIR", c.sysDir);
    EXPECT_EQ(GetRuntimeFolder(), c.folder);
  }
}

TEST_F(RuntimeLibrariesTest, LibrariesComeFromTheRuntimeFolderOnce) {
  MakeInstall(u"C:\\P");
  environment->Set(u"TLX_ROOT182", u"C:\\P");
  environment->Set(u"ORVEX_SYSDIR", u"winx64");
  EXPECT_EQ(EnsureCorelink(), S_OK);
  EXPECT_EQ(FileOf(ShellState().corelink), u"C:\\P\\zunit\\Bin\\winx64\\Corelink.182.dll");
  EXPECT_EQ(EnsureXmlLibraries(), S_OK);
  EXPECT_EQ(FileOf(ShellState().xerces), u"C:\\P\\zunit\\Bin\\winx64\\xerces-c_3_1.dll");
  EXPECT_EQ(FileOf(ShellState().orvXml), u"C:\\P\\zunit\\Bin\\winx64\\OrvXML.dll");
  // Loaded once: a later call keeps the handles, whatever the folder says now.
  const HMODULE corelink = ShellState().corelink;
  environment->Set(u"TLX_ROOT182", u"C:\\Q");
  EXPECT_EQ(EnsureCorelink(), S_OK);
  EXPECT_EQ(EnsureXmlLibraries(), S_OK);
  EXPECT_EQ(ShellState().corelink, corelink);
}

TEST_F(RuntimeLibrariesTest, OnlyOrvXmlDecidesTheXmlLibraries) {
  MakeInstall(u"C:\\P", {"OrvXML.dll"});
  environment->Set(u"TLX_ROOT182", u"C:\\P");
  environment->Set(u"ORVEX_SYSDIR", u"winx64");
  EXPECT_EQ(EnsureXmlLibraries(), S_OK);
  EXPECT_EQ(ShellState().xerces, nullptr);
  EXPECT_EQ(EnsureCorelink(), E_FAIL);
}

TEST_F(RuntimeLibrariesTest, MissingLibrariesFail) {
  MakeInstall(u"C:\\P", {"Corelink.182.dll", "xerces-c_3_1.dll", "XalanMessages_1_11.dll", "Xalan-C_1_11.dll"});
  environment->Set(u"TLX_ROOT182", u"C:\\P");
  environment->Set(u"ORVEX_SYSDIR", u"winx64");
  EXPECT_EQ(EnsureCorelink(), S_OK);
  EXPECT_EQ(EnsureXmlLibraries(), E_FAIL);
}

// Without an install root the libraries would be searched for by bare name,
// from places such as the working folder: they are not loaded at all.
TEST_F(RuntimeLibrariesTest, NoInstallRootLoadsNothing) {
  MakeInstall(u"C:\\P");
  environment->Set(u"ORVEX_SYSDIR", u"winx64");
  EXPECT_EQ(EnsureCorelink(), E_FAIL);
  EXPECT_EQ(EnsureXmlLibraries(), E_FAIL);
  // Nor from a relative root.
  environment->Set(u"TLX_ROOT182", u"P");
  EXPECT_EQ(EnsureCorelink(), E_FAIL);
}

TEST_F(RuntimeLibrariesTest, APathTooLongIsRefusedNotCut) {
  environment->Set(u"ORVEX_SYSDIR", u"winx64");
  // "C:\", the root's name, "\zunit\Bin\winx64\" and "Corelink.182.dll":
  // 3 + n + 18 + 16 characters, at most 271.
  for (const std::size_t n : {234u, 235u}) {
    const std::u16string root = u"C:\\" + std::u16string(n, u'r');
    MakeInstall(root);
    environment->Set(u"TLX_ROOT182", root);
    EXPECT_EQ(EnsureCorelink(), n == 234 ? S_OK : E_FAIL) << n;
    ResetShellState();
  }
}

}  // namespace
