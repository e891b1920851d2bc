/*
 * Tests DebugLogger, which writes a log only while its enable variable is set, to any value
 * including an empty one. Each new logger appends a header of 57 underscores and a date line, then
 * its entries in UTF-8. A symbolic link or a folder at the log path makes the logger unusable, and
 * a file it creates is readable by its owner only. The local time is fixed in SetUp so the date
 * line is known, and each test's unique temporary folder is removed in TearDown. DebugLogPath
 * builds the path from TEMP or TMP and the process id.
 */
#include "plugin/DebugLogger.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/Environment.h"
#include "platform/PathMapping.h"
#include "platform/Process.h"
#include "platform/TextConversion.h"
#include "tests/common/UniqueTempFolder.h"

namespace {

namespace fs = std::filesystem;
using platform::ScopedEnv;

// These 57 underscores form the header's first line.
const std::string kRule(57, '_');
// The SYSTEMTIME fields are year, month, day of week, day, hour, minute, second and milliseconds,
// so this is 3 July 2017, 9:05:00.
constexpr SYSTEMTIME kJuly3rd2017{2017, 7, 1, 3, 9, 5, 0, 0};

// The file is read in binary, so line endings are compared byte for byte.
std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class DebugLoggerTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeUniqueTempFolder("qx_debuglog_");
    platform::OverrideLocalTime(kJuly3rd2017);
  }
  void TearDown() override {
    platform::OverrideLocalTime(std::nullopt);
    fs::remove_all(folder_);
  }
  fs::path LogFile() const { return folder_ / "CreoPlugInDbg_GetAssembly1.txt"; }
  // The logger takes Windows-style paths, so the test folder's path is converted first.
  std::u16string WindowsPath(const fs::path& p) const { return platform::ToWindowsPath(p.string()); }

  fs::path folder_;
};

TEST_F(DebugLoggerTest, WithoutTheVariableNoFileIsTouched) {
  ScopedEnv off(DebugLogger::kEnableVariable, std::nullopt);
  DebugLogger log(WindowsPath(LogFile()));
  log.WriteLine(u"GetAssembly");
  EXPECT_FALSE(log.IsEnabled());
  EXPECT_FALSE(log.IsUsable());
  EXPECT_FALSE(fs::exists(LogFile()));
}

TEST_F(DebugLoggerTest, AnyValueEnablesItAndEntriesFormLines) {
  // Even an empty value counts as set and enables logging.
  for (const char16_t* value : {u"", u"0", u"1"}) {
    SCOPED_TRACE(std::u16string(value).size());
    fs::remove(LogFile());
    ScopedEnv on(DebugLogger::kEnableVariable, value);
    DebugLogger log(WindowsPath(LogFile()));
    EXPECT_TRUE(log.IsUsable());
    log.WriteLine(u"GetAssembly");
    log.Write(u"Doc Name: ");
    log.WriteLine(u"Gr\u00fc\u00dfe.prt");
    // WriteInt and WriteDouble add no line break. 2.5 prints with six decimals as "2.500000", and
    // WriteLine(u"") then ends the line.
    log.WriteInt(-12);
    log.Write(u" ");
    log.WriteDouble(2.5);
    log.WriteLine(u"");
    EXPECT_EQ(FileText(LogFile()), kRule + "\nDate=7/3/2017  Time=9:5:0\nGetAssembly\nDoc Name: Gr\xC3\xBC\xC3\x9F" "e.prt\n"
                                           "-12 2.500000\n");
  }
}

TEST_F(DebugLoggerTest, EachLoggerAppendsItsOwnHeader) {
  ScopedEnv on(DebugLogger::kEnableVariable, u"1");
  // Each temporary logger writes its own header on opening and appends rather than truncating, so
  // both entries stay.
  DebugLogger(WindowsPath(LogFile())).WriteLine(u"first");
  DebugLogger(WindowsPath(LogFile())).WriteLine(u"second");
  const std::string header = kRule + "\nDate=7/3/2017  Time=9:5:0\n";
  EXPECT_EQ(FileText(LogFile()), header + "first\n" + header + "second\n");
}

TEST_F(DebugLoggerTest, FileIsOwnerOnly) {
  ScopedEnv on(DebugLogger::kEnableVariable, u"1");
  DebugLogger log(WindowsPath(LogFile()));
  struct stat st {};
  ASSERT_EQ(::stat(LogFile().c_str(), &st), 0);
  // Only the owner's read and write bits may be set.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(DebugLoggerTest, PlantedLinkOrFolderIsNotWrittenThrough) {
  ScopedEnv on(DebugLogger::kEnableVariable, u"1");
  const fs::path target = folder_ / "victim.txt";
  std::ofstream(target) << "precious";
  // The log path is a link to another file; the logger must refuse it and leave the target's text
  // as it was.
  fs::create_symlink(target, LogFile());
  DebugLogger log(WindowsPath(LogFile()));
  log.WriteLine(u"secret");
  EXPECT_FALSE(log.IsUsable());
  EXPECT_EQ(FileText(target), "precious");

  const fs::path folder = folder_ / "dir.txt";
  fs::create_directory(folder);
  // A folder at the log path also leaves the logger unusable.
  DebugLogger intoFolder(WindowsPath(folder));
  intoFolder.WriteLine(u"x");
  EXPECT_FALSE(intoFolder.IsUsable());
}

TEST(DebugLogger, DateLineHasNoLeadingZeros) {
  EXPECT_EQ(DebugLogger::DateLine(kJuly3rd2017), "Date=7/3/2017  Time=9:5:0\n");
  // Two-digit fields print as they are; single digits get no zero in front.
  EXPECT_EQ(DebugLogger::DateLine(SYSTEMTIME{2024, 12, 0, 31, 23, 59, 58, 0}), "Date=12/31/2024  Time=23:59:58\n");
}

TEST(DebugLogger, PathFromTheTemporaryFolderAndProcessId) {
  const std::u16string pid = platform::ToUtf16(std::to_string(GetCurrentProcessId()));
  {
    ScopedEnv temp(u"TEMP", u"C:\\Users\\me\\Temp");
    // The path is TEMP, a backslash, the base name, the process id and ".txt".
    EXPECT_EQ(DebugLogPath(u"CreoPlugInDbg_GetAssembly"),
              u"C:\\Users\\me\\Temp\\CreoPlugInDbg_GetAssembly" + pid + u".txt");
  }
  {
    // Without TEMP the log goes to the system's temporary folder, never to the
    // drive root or the working folder.
    ScopedEnv temp(u"TEMP", std::nullopt);
    // TMP ends in a backslash, and the result still has a single separator before the name.
    ScopedEnv tmp(u"TMP", u"D:\\tmp\\");
    EXPECT_EQ(DebugLogPath(u"CreoPlugInDbg_ActiveDocInquiry"),
              u"D:\\tmp\\CreoPlugInDbg_ActiveDocInquiry" + pid + u".txt");
  }
}

}  // namespace
