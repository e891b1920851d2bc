#include "platform/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "TempFolder.h"
#include "platform/Environment.h"
#include "platform/PathMapping.h"

namespace {

namespace fs = std::filesystem;

TEST(PathMapping, DrivePathsLandUnderTheDriveRoot) {
  TempFolder folder;
  const std::string root = folder.Path().string();
  struct Case {
    std::u16string windows;
    std::string posix;
  };
  // The drive letter is upper-cased and a bare drive maps to its folder. A rooted path without a
  // drive becomes a POSIX absolute path, and a relative path only has its separators changed.
  const Case cases[] = {
      {u"C:\\Temp\\log.txt", root + "/C/Temp/log.txt"},
      {u"d:\\x", root + "/D/x"},
      {u"C:", root + "/C"},
      {u"\\usr\\lib\\a.so", "/usr/lib/a.so"},
      {u"rel\\a.txt", "rel/a.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ToPosixPath(c.windows), c.posix);
  // Paths under the root map back to drive paths.
  EXPECT_EQ(platform::ToWindowsPath(root + "/C/Temp/log.txt"), u"C:\\Temp\\log.txt");
  EXPECT_EQ(platform::ToWindowsPath("/usr/lib/a.so"), u"\\usr\\lib\\a.so");
  EXPECT_TRUE(platform::IsAbsoluteWindowsPath(u"C:\\a"));
  EXPECT_TRUE(platform::IsAbsoluteWindowsPath(u"\\a"));
  // Drive-relative, so not absolute.
  EXPECT_FALSE(platform::IsAbsoluteWindowsPath(u"C:a"));
  EXPECT_FALSE(platform::IsAbsoluteWindowsPath(u"a\\b"));
}

TEST(Files, ExistenceAttributesAndReading) {
  TempFolder folder;
  fs::create_directories(folder.Path() / "C" / "P" / "commonfiles");
  std::ofstream(folder.Path() / "C" / "P" / "about.txt") << "Kalvane 18.2 build\nsecond line\n";
  EXPECT_TRUE(platform::IsDirectory(u"C:\\P\\commonfiles"));
  EXPECT_FALSE(platform::FileExists(u"C:\\P\\commonfiles"));
  EXPECT_TRUE(platform::FileExists(u"C:\\P\\about.txt"));
  EXPECT_FALSE(platform::IsDirectory(u"C:\\P\\about.txt"));
  EXPECT_FALSE(platform::FileExists(u"C:\\P\\none.txt"));
  // The empty path is not a directory.
  EXPECT_FALSE(platform::IsDirectory(u""));
  // A directory reports exactly FILE_ATTRIBUTE_DIRECTORY.
  EXPECT_EQ(GetFileAttributesW(u"C:\\P\\commonfiles"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesW(u"C:\\P\\none.txt"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(platform::ReadTextFile(u"C:\\P\\about.txt"), "Kalvane 18.2 build\nsecond line\n");
  EXPECT_EQ(platform::ReadTextFile(u"C:\\P\\none.txt"), std::nullopt);
  // A directory reads as nullopt, like a missing file.
  EXPECT_EQ(platform::ReadTextFile(u"C:\\P"), std::nullopt);
}

TEST(Files, TempPathComesFromTmpThenTemp) {
  platform::ScopedEnv tmp(u"TMP", u"C:\\Tmp");
  platform::ScopedEnv temp(u"TEMP", u"C:\\Temp\\");
  WCHAR buffer[64];
  // TMP wins, and the missing trailing backslash is added: "C:\Tmp\" is 7 characters.
  EXPECT_EQ(GetTempPathW(64, buffer), 7u);
  EXPECT_EQ(std::u16string(buffer), u"C:\\Tmp\\");
  platform::UnsetEnv(u"TMP");
  GetTempPathW(64, buffer);
  EXPECT_EQ(std::u16string(buffer), u"C:\\Temp\\");
  // With room for 3, it returns 9: the 8 characters of "C:\Temp\" plus the terminator.
  EXPECT_EQ(GetTempPathW(3, buffer), 9u);
}

TEST(Files, AppendCreatesAnOwnerOnlyFileAndAppends) {
  TempFolder folder;
  fs::create_directories(folder.Path() / "C" / "Temp");
  // Each pass opens and closes the file again, so the second open must append, not truncate.
  for (const char* line : {"one\r\n", "two\r\n"}) {
    std::FILE* f = platform::OpenForAppend(u"C:\\Temp\\CreoPlugInDbg_GetAssembly42.txt");
    ASSERT_NE(f, nullptr);
    std::fputs(line, f);
    std::fclose(f);
  }
  const fs::path file = folder.Path() / "C" / "Temp" / "CreoPlugInDbg_GetAssembly42.txt";
  EXPECT_EQ(platform::ReadTextFile(u"C:\\Temp\\CreoPlugInDbg_GetAssembly42.txt"), "one\r\ntwo\r\n");
  struct stat st;
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The file is created with mode 0600.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(Files, AppendRefusesALinkOrAPipeAtTheName) {
  TempFolder folder;
  fs::create_directories(folder.Path() / "C" / "Temp");
  const fs::path victim = folder.Path() / "victim.txt";
  std::ofstream(victim) << "keep";
  // The log name is a symbolic link to a file outside the drive folder.
  fs::create_symlink(victim, folder.Path() / "C" / "Temp" / "log.txt");
  EXPECT_EQ(platform::OpenForAppend(u"C:\\Temp\\log.txt"), nullptr);
  // "C:\..\" reaches the root folder itself, showing that the link's target kept its content.
  EXPECT_EQ(platform::ReadTextFile(u"C:\\..\\victim.txt").value_or(""), "keep");

  ASSERT_EQ(::mkfifo((folder.Path() / "C" / "Temp" / "pipe.txt").c_str(), 0600), 0);
  EXPECT_EQ(platform::OpenForAppend(u"C:\\Temp\\pipe.txt"), nullptr);  // and it did not block
  // A missing folder is not created.
  EXPECT_EQ(platform::OpenForAppend(u"C:\\NoFolder\\log.txt"), nullptr);
}

}  // namespace
