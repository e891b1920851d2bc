/*
 * Tests command-line splitting and process start. SplitCommandLine follows the Windows start-up
 * rules for quotes and backslashes. StartProcess runs a program from an argument vector without a
 * shell, and CreateProcessW splits its line by the same rules. EchoProgram runs /bin/sh with a
 * script that writes each argument it gets to a file, so a test can compare what arrived.
 * WaitForExit waits, reads the exit code and closes both handles.
 */
#include "platform/Process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TempFolder.h"
#include "platform/LastError.h"
#include "platform/PathMapping.h"

namespace {

TEST(CommandLine, SplitsAsTheSystemStartUpCodeDoes) {
  struct Case {
    std::u16string line;
    std::vector<std::u16string> args;
  };
  // Inside quotes, two quotes give one literal quote. An empty quoted pair gives an empty
  // argument, and a line of only spaces gives no arguments.
  const Case cases[] = {
      {u"\"C:\\Program Files\\app.exe\" -a b", {u"C:\\Program Files\\app.exe", u"-a", u"b"}},
      {u"C:\\x\\app.exe \"two words\"  last", {u"C:\\x\\app.exe", u"two words", u"last"}},
      // Backslashes are plain unless a quote follows them.
      {u"p a\\b \"c:\\d\\\\\" e", {u"p", u"a\\b", u"c:\\d\\", u"e"}},
      {u"p \\\"q\\\"", {u"p", u"\"q\""}},
      // The launcher's script argument: three backslashes and a quote give one backslash and a quote.
      {u"p \"-E(Name=\\\\\\\"X[1]\\\\\\\")\"", {u"p", u"-E(Name=\\\"X[1]\\\")"}},
      {u"p \"a\"\"b\"", {u"p", u"a\"b"}},
      {u"p \"\"", {u"p", u""}},
      {u"  ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::SplitCommandLine(c.line), c.args);
}

// A program that writes each argument it receives on its own line to a file.
struct EchoProgram {
  TempFolder folder;
  std::string output = (folder.Path() / "args.txt").string();

  std::vector<std::u16string> Argv(std::vector<std::u16string> args) const {
    // The output path becomes the script's $0, so "for a" loops over the test's arguments only.
    std::vector<std::u16string> argv = {u"/bin/sh", u"-c", u"for a; do printf '%s\\n' \"$a\"; done > \"$0\"",
                                        std::u16string(output.begin(), output.end())};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
  }
  std::vector<std::string> Received() const {
    std::ifstream in(output);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

DWORD WaitForExit(const PROCESS_INFORMATION& pi) {
  // Waits ten seconds at most; the handles are closed even after a timeout.
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code;
}

TEST(Process, ArgumentsWithSpacesQuotesAndShellCharactersArriveUnchanged) {
  EchoProgram echo;
  const std::vector<std::u16string> args = {u"C:\\My Documents\\gear.prt", u"say \"hi\"", u"$(touch x); `id` | &",
                                            u"trailing\\", u"*"};
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(platform::StartProcess(echo.Argv(args), &pi));
  EXPECT_EQ(WaitForExit(pi), 0u);
  EXPECT_EQ(echo.Received(), (std::vector<std::string>{"C:\\My Documents\\gear.prt", "say \"hi\"",
                                                        "$(touch x); `id` | &", "trailing\\", "*"}));
  EXPECT_FALSE(std::filesystem::exists(echo.folder.Path() / "x"));
}

TEST(Process, CreateProcessSplitsTheCommandLineWithoutAShell) {
  EchoProgram echo;
  // The script is quoted with escaped inner quotes, so the splitter hands it to sh as one
  // argument. The output path and three arguments follow.
  std::u16string line = u"/bin/sh -c \"for a; do printf '%s\\n' \\\"$a\\\"; done > \\\"$0\\\"\" " +
                        std::u16string(echo.output.begin(), echo.output.end()) +
                        u" \"C:\\w\\a b.prt\" -KillProcessAtEnd \";ls\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si,
                             &pi));
  EXPECT_EQ(WaitForExit(pi), 0u);
  // ";ls" arrives as plain text; no shell read it.
  EXPECT_EQ(echo.Received(), (std::vector<std::string>{"C:\\w\\a b.prt", "-KillProcessAtEnd", ";ls"}));
}

TEST(Process, ExitCodeIsStillActiveWhileRunningThenTheStatus) {
  PROCESS_INFORMATION pi{};
  // The shell waits on stdin, so it may still be running.
  ASSERT_TRUE(platform::StartProcess({u"/bin/sh", u"-c", u"read x; exit 7"}, &pi));
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  // stdin is the test's; the shell may end at once when it is closed, so only
  // the final status is certain.
  EXPECT_TRUE(code == STILL_ACTIVE || code == 7);
  PROCESS_INFORMATION sleeper{};
  ASSERT_TRUE(platform::StartProcess({u"/bin/sleep", u"5"}, &sleeper));
  EXPECT_TRUE(GetExitCodeProcess(sleeper.hProcess, &code));
  // sleep is still running, so the code is STILL_ACTIVE and a 10 ms wait times out.
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(WaitForSingleObject(sleeper.hProcess, 10), WAIT_TIMEOUT);
  CloseHandle(sleeper.hThread);
  CloseHandle(sleeper.hProcess);  // still running: reaped later, not waited for

  PROCESS_INFORMATION exits{};
  ASSERT_TRUE(platform::StartProcess({u"/bin/sh", u"-c", u"exit 7"}, &exits));
  EXPECT_EQ(WaitForExit(exits), 7u);
  WaitForExit(pi);
  EXPECT_FALSE(GetExitCodeProcess(exits.hProcess, &code));  // closed
}

TEST(Process, RefusesProgramsThatWouldBeSearchedFor) {
  TempFolder folder;
  // A bare name, relative paths and a missing absolute file all fail with ERROR_FILE_NOT_FOUND and
  // leave pi empty.
  const std::u16string names[] = {u"sh", u"bin\\sh", u".\\sh", u"C:\\no\\such.exe"};
  for (const auto& name : names) {
    PROCESS_INFORMATION pi{};
    SetLastError(0);
    EXPECT_FALSE(platform::StartProcess({name}, &pi)) << std::string(name.begin(), name.end());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(pi.hProcess, nullptr);
  }
  // A folder or environment of its own is not offered.
  std::u16string line = u"/bin/true";
  PROCESS_INFORMATION pi{};
  // Passing a current directory makes CreateProcessW fail.
  EXPECT_FALSE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, u"C:\\", nullptr, &pi));
}

}  // namespace
