/*
 * Tests module file names, library loading and module lookup by address. GetModuleFileNameW
 * returns Windows-shaped paths: the platform library's for an address inside it, the test
 * program's for the null handle, or a name set by OverrideModuleFileName. LoadLibraryA/W accept
 * only certain full drive paths and track loads through LoadedLibraryCount. A real shared object
 * loaded this way resolves its symbols through GetProcAddress.
 */
#include "platform/Module.h"

#include <gtest/gtest.h>

#include <fstream>

#include "TempFolder.h"
#include "platform/Library.h"
#include "platform/PathMapping.h"

namespace {

TEST(Module, FileNameOfTheModuleHoldingAnAddress) {
  HMODULE self = nullptr;
  // Finds the module that holds GetModuleFileNameW without raising its reference count, so nothing
  // needs freeing.
  ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                 reinterpret_cast<LPCWSTR>(&GetModuleFileNameW), &self));
  WCHAR name[4096];
  const DWORD n = GetModuleFileNameW(self, name, 4096);
  ASSERT_GT(n, 0u);
  // The platform library itself, in Windows shape.
  const std::string posix = platform::ToPosixPath(std::u16string_view(name, n));
  EXPECT_NE(posix.find("qx_platform"), std::string::npos) << posix;
  // The name uses backslashes, the Windows shape.
  EXPECT_NE(std::u16string(name).find(u'\\'), std::u16string::npos);
  // The program for the null handle.
  EXPECT_GT(GetModuleFileNameW(nullptr, name, 4096), 0u);
  EXPECT_NE(platform::ToPosixPath(std::u16string_view(name)).find("platform_tests"), std::string::npos);
}

TEST(Module, OverriddenNameAndAFullBuffer) {
  platform::OverrideModuleFileName(u"C:\\P\\v182\\zunit\\CADIntegration\\bin\\winx64\\m.dll");
  WCHAR name[260];
  // 47 characters, terminator not counted.
  EXPECT_EQ(GetModuleFileNameW(nullptr, name, 260), 47u);
  EXPECT_EQ(std::u16string(name), u"C:\\P\\v182\\zunit\\CADIntegration\\bin\\winx64\\m.dll");
  WCHAR small[10];
  // A name that fills the buffer is cut and reported with the buffer's size.
  EXPECT_EQ(GetModuleFileNameW(nullptr, small, 10), 10u);
  // Nine characters and the terminator fill the ten slots.
  EXPECT_EQ(std::u16string(small), u"C:\\P\\v182");
  platform::OverrideModuleFileName(u"");
}

TEST(Library, LoadsOnlyByFullPath) {
  TempFolder folder;
  std::filesystem::create_directories(folder.Path() / "C" / "P" / "zunit" / "Bin" / "winx64");
  std::ofstream(folder.Path() / "C" / "P" / "zunit" / "Bin" / "winx64" / "Corelink.182.dll") << "stand-in";
  std::ofstream(folder.Path() / "C" / "Corelink.182.dll") << "stand-in";
  // Taken first so the checks below are relative to whatever is already loaded.
  const std::size_t before = platform::LoadedLibraryCount();

  HMODULE corelink = LoadLibraryA("C:\\P\\zunit\\Bin\\winx64\\Corelink.182.dll");
  ASSERT_NE(corelink, nullptr);
  EXPECT_EQ(GetProcAddress(corelink, "anything"), nullptr);  // a stand-in has no code
  WCHAR name[260];
  GetModuleFileNameW(corelink, name, 260);
  EXPECT_EQ(std::u16string(name), u"C:\\P\\zunit\\Bin\\winx64\\Corelink.182.dll");

  // Bare names, relative and drive-relative paths, a missing file and a folder are refused. So is
  // the copy directly under C:\, although a file exists there.
  const char* refused[] = {"Corelink.182.dll", "zunit\\Bin\\winx64\\Corelink.182.dll", ".\\Corelink.182.dll",
                           "C:\\Corelink.182.dll", "C:Corelink.182.dll", "C:\\P\\zunit\\Bin\\winx64\\OrvXML.dll",
                           "C:\\P\\zunit"};
  for (const char* path : refused) EXPECT_EQ(LoadLibraryA(path), nullptr) << path;

  // Only the one successful load is counted.
  EXPECT_EQ(platform::LoadedLibraryCount(), before + 1);
  EXPECT_TRUE(FreeLibrary(corelink));
  // A second free of the same handle fails.
  EXPECT_FALSE(FreeLibrary(corelink));
  EXPECT_EQ(platform::LoadedLibraryCount(), before);
}

TEST(Library, LoadsARealSharedObjectWithItsFunctions) {
  // The C math library, named by its full path in Windows shape.
  const char* candidates[] = {"/lib/x86_64-linux-gnu/libm.so.6", "/usr/lib/x86_64-linux-gnu/libm.so.6",
                              "/lib64/libm.so.6"};
  for (const char* path : candidates) {
    // Uses the first known location that exists, and skips the test if there is none.
    if (!std::filesystem::exists(path)) continue;
    // A path outside the drive folder maps to a rooted backslash path.
    const std::u16string windows = platform::ToWindowsPath(path);
    HMODULE m = LoadLibraryW(windows.c_str());
    ASSERT_NE(m, nullptr);
    auto* cosine = reinterpret_cast<double (*)(double)>(GetProcAddress(m, "cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_EQ(cosine(0.0), 1.0);
    FreeLibrary(m);
    return;
  }
  GTEST_SKIP() << "no libm found";
}

}  // namespace

namespace {

// Defined in the test program, so its address locates the program's module.
int FunctionOfTheProgram() { return 1; }

TEST(Module, TheProgramHasAFullPathWhateverItWasStartedBy) {
  HMODULE program = platform::ModuleOfAddress(reinterpret_cast<const void*>(&FunctionOfTheProgram));
  ASSERT_NE(program, nullptr);
  WCHAR name[4096];
  ASSERT_GT(GetModuleFileNameW(program, name, 4096), 0u);
  // The name is absolute whatever path the program was started with.
  EXPECT_TRUE(platform::IsAbsoluteWindowsPath(name));
  EXPECT_EQ(FunctionOfTheProgram(), 1);
}

}  // namespace
