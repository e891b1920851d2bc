// The session tool's STEP reader runs in a process of its own: however that
// process ends, the run says so in one line with exit status 1 and leaves
// nothing behind; a stop of the run ends the reader too; and nothing in the
// working folder changes what the reader does.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "SessionToolRunner.h"
#include "tests/common/StepTextEdits.h"
#include "tests/common/UniqueTempFolder.h"

namespace {

using step_text::DataText;

class SessionToolReader : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeUniqueTempFolder("qx-e2e-reader-");
    std::ofstream(folder_ / "part.step", std::ios::binary) << DataText("brep-hollow.step");
  }
  void TearDown() override {
    ::unsetenv("QX_SIM_STEP_READER_FAULT");
    std::filesystem::remove_all(folder_);
  }

  // The names in the test's folder and in the run's temporary folder.
  std::vector<std::string> Left() const {
    std::vector<std::string> names = NamesIn(folder_);
    for (const std::string& name : NamesIn(folder_ / "tmp")) names.push_back("tmp/" + name);
    return names;
  }

  std::filesystem::path folder_;
};

TEST_F(SessionToolReader, AReaderThatEndsBadlyIsOneLineExitOneAndLeavesNothing) {
  const std::pair<const char*, const char*> cases[] = {
      {"SIGSEGV", "qxpe-session: the STEP reader crashed (SIGSEGV): part.step\n"},
      {"SIGBUS", "qxpe-session: the STEP reader crashed (SIGBUS): part.step\n"},
      {"SIGKILL", "qxpe-session: the STEP reader was killed (SIGKILL); the system may have run out of memory: part.step\n"},
      {"SIGTERM", "qxpe-session: the STEP reader was ended by SIGTERM: part.step\n"},
      {"exit", "qxpe-session: the STEP reader ended without a whole answer (exit status 3): part.step\n"},
      {"memory", "qxpe-session: out of memory reading the STEP file: part.step\n"},
  };
  SessionToolRunner tool(folder_);
  // The run's own standard output and error, as the runner keeps them.
  const std::vector<std::string> left = {"part.step", "stderr", "stdout", "tmp"};
  for (const auto& [fault, says] : cases) {
    SCOPED_TRACE(fault);
    ::setenv("QX_SIM_STEP_READER_FAULT", fault, 1);
    const ToolOutcome run = tool.Run({"--model", "part.step", "--output", "out.json"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, says);
    EXPECT_EQ(Left(), left) << "no output, no temporary folder";
  }
}

// A notice of the read (a warning before the reader starts) is printed
// when it comes, while the reader still works, and only then.
TEST_F(SessionToolReader, ANoticeOfTheReadIsPrintedAtOnce) {
  ::setenv("QX_SIM_STEP_READER_FAULT", "stop", 1);
  SessionToolRunner tool(folder_);
  const pid_t run = tool.Start({"--model", "part.step", "--output", "out.json"});
  const std::string notice = "warning: the reader's process waits before it reads: ";
  // The reader waits, stopped, until the notice was seen.
  std::string said;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (said.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    said = FileText(folder_ / "stderr");
    if (said.find('\n') == std::string::npos) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(said.starts_with(notice)) << said;
  const pid_t reader = std::stoi(said.substr(notice.size()));
  ASSERT_EQ(::kill(reader, SIGCONT), 0);
  const ToolOutcome outcome = tool.Wait(run);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, said) << "the notice once, and nothing else";
  EXPECT_NE(outcome.out.find("faces 8"), std::string::npos) << outcome.out;
}

// The reader's message texts are the installed library's: files of those
// names in the working folder, noise or a FIFO no one writes, change nothing.
TEST_F(SessionToolReader, MessageFilesInTheWorkingFolderChangeNothing) {
  std::ofstream(folder_ / "XSTEP.us", std::ios::binary) << "!! not a message file\n.XSTEP_1\n";
  ASSERT_EQ(::mkfifo((folder_ / "SHAPE.us").c_str(), 0600), 0);
  const ToolOutcome run = SessionToolRunner(folder_).Run({"--model", "part.step", "--output", "out.json"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("faces 8"), std::string::npos) << run.out;
}

// A run stopped while its reader works ends the reader too: it does not
// outlive the run.
TEST_F(SessionToolReader, AStoppedRunEndsItsReader) {
  // Orphans come to this process, which can then wait for them.
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  ::setenv("QX_SIM_STEP_READER_FAULT", "hang", 1);
  SessionToolRunner tool(folder_);
  const pid_t run = tool.Start({"--model", "part.step", "--output", "out.json"});
  // The reader is the run's one child once it has started.
  pid_t reader = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (reader == 0 && std::chrono::steady_clock::now() < deadline) {
    std::ifstream children("/proc/" + std::to_string(run) + "/task/" + std::to_string(run) + "/children");
    children >> reader;
    if (reader == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_NE(reader, 0) << "the run started no reader";
  // Stopped only once the reader is past its start and waits as asked: it
  // sleeps nowhere else.
  const auto state = [&] {
    std::ifstream stat("/proc/" + std::to_string(reader) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t end = line.rfind(')');
    return end == std::string::npos || end + 2 >= line.size() ? '?' : line[end + 2];
  };
  while (state() != 'S' && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(state(), 'S');
  ::kill(run, SIGTERM);
  const ToolOutcome outcome = tool.Wait(run);
  EXPECT_EQ(outcome.status, -SIGTERM);
  int status = 0;
  pid_t ended = 0;
  while (ended == 0 && std::chrono::steady_clock::now() < deadline) {
    ended = ::waitpid(reader, &status, WNOHANG);
    if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (ended != reader) {
    ::kill(reader, SIGKILL);
    ::waitpid(reader, nullptr, 0);
    FAIL() << "the reader outlived its run";
  }
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  ::prctl(PR_SET_CHILD_SUBREAPER, 0);
  EXPECT_EQ(NamesIn(folder_ / "tmp"), std::vector<std::string>{});
}

}  // namespace
