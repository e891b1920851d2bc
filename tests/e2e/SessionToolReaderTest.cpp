// The session tool's STEP reader runs in a process of its own: however that
// process ends, the run says so in one line with exit status 1 and leaves
// nothing behind; a stop of the run ends the reader too; and nothing in the
// working folder changes what the reader does.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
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
    if (err_ >= 0) ::close(err_);
    std::filesystem::remove_all(folder_);
  }

  // A run whose reader waits before it reads until it is sent SIGCONT
  // (QX_SIM_STEP_READER_FAULT=stop), its standard error into a pipe.
  struct WaitingRead {
    pid_t run = 0;
    pid_t reader = 0;    // 0 when the run said no notice of a waiting reader first
    std::string notice;  // what the run said first, up to its line's end, as it came
  };
  WaitingRead StartWithAWaitingReader(SessionToolRunner& tool) {
    int ends[2];
    EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    err_ = ends[0];
    ::setenv("QX_SIM_STEP_READER_FAULT", "stop", 1);
    WaitingRead read;
    read.run = tool.Start({"--model", "part.step", "--output", "out.json"}, {.err = ends[1]});
    ::unsetenv("QX_SIM_STEP_READER_FAULT");
    ::close(ends[1]);
    char c = 0;
    while (::read(err_, &c, 1) == 1) {
      read.notice += c;
      if (c == '\n') break;
    }
    const std::string waits = "warning: the reader's process waits before it reads: ";
    if (read.notice.starts_with(waits)) {
      read.reader = std::stoi(read.notice.substr(waits.size()));
    } else {
      // Nothing is left waiting for a test that gave up.
      ::kill(read.run, SIGKILL);
      tool.Wait(read.run);
    }
    return read;
  }

  // What the run said after its first line, once it has ended.
  std::string SaidAfter() const {
    std::string rest;
    char bytes[4096];
    for (ssize_t size; (size = ::read(err_, bytes, sizeof bytes)) > 0;) rest.append(bytes, static_cast<std::size_t>(size));
    return rest;
  }

  // The names in the test's folder and in the run's temporary folder.
  std::vector<std::string> Left() const {
    std::vector<std::string> names = NamesIn(folder_);
    for (const std::string& name : NamesIn(folder_ / "tmp")) names.push_back("tmp/" + name);
    return names;
  }

  std::filesystem::path folder_;
  int err_ = -1;  // the reading end of the run's standard error, when a pipe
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
// when it comes, while the reader still works, and only then: the reader
// waits for this test to have seen it, so a notice held back until the
// reader's end leaves the test waiting until its time limit fails it.
TEST_F(SessionToolReader, ANoticeOfTheReadIsPrintedAtOnce) {
  SessionToolRunner tool(folder_);
  const WaitingRead read = StartWithAWaitingReader(tool);
  ASSERT_GT(read.reader, 0) << read.notice;
  ASSERT_EQ(::kill(read.reader, SIGCONT), 0);
  const ToolOutcome outcome = tool.Wait(read.run);
  const std::string after = SaidAfter();
  EXPECT_EQ(outcome.status, 0) << read.notice << after;
  EXPECT_EQ(after, "") << "the notice once, and nothing else";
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
  SessionToolRunner tool(folder_);
  // Stopped once the reader is past its start and waits as asked.
  const WaitingRead read = StartWithAWaitingReader(tool);
  ASSERT_GT(read.reader, 0) << read.notice;
  ::kill(read.run, SIGTERM);
  const ToolOutcome outcome = tool.Wait(read.run);
  EXPECT_EQ(outcome.status, -SIGTERM);
  // Let go on, a reader that outlived its run would read and end another
  // way; one that the run's end killed is killed.
  ::kill(read.reader, SIGCONT);
  int status = 0;
  ASSERT_EQ(::waitpid(read.reader, &status, 0), read.reader);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  ::prctl(PR_SET_CHILD_SUBREAPER, 0);
  EXPECT_EQ(NamesIn(folder_ / "tmp"), std::vector<std::string>{});
}

}  // namespace
