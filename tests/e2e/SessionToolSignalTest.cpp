// A session tool run stopped by a signal, at the moments that leave files:
// while the transfer runs (the session's folder), while the output is
// written (its temporary file beside it), and between the two transfers of
// a refresh (the first transfer's host model). Every signal that can be
// caught removes what the run made, leaves the old output whole, and ends
// the run by that signal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FolderWatch.h"
#include "SessionToolRunner.h"
#include "tests/common/StepTextEdits.h"
#include "tests/common/UniqueTempFolder.h"

namespace {

namespace fs = std::filesystem;

enum class Moment { Transfer, Save, BetweenTransfers };

std::string MomentName(Moment moment) {
  switch (moment) {
    case Moment::Transfer:
      return "while the transfer runs";
    case Moment::Save:
      return "while the output is written";
    case Moment::BetweenTransfers:
      return "between the transfers of a refresh";
  }
  return {};
}

class SessionToolSignalTest : public ::testing::Test {
 protected:
  // A stop by SIGQUIT dumps no core into the test's folder.
  void SetUp() override {
    ::getrlimit(RLIMIT_CORE, &core_);
    struct rlimit none = core_;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_CORE, &none);
  }
  void TearDown() override {
    ::setrlimit(RLIMIT_CORE, &core_);
    fs::remove_all(folder_);
  }

  // Starts a run over the old output and sends the signal at the moment:
  // the run is frozen (SIGSTOP) when the moment's first file appears, the
  // signal sent while its files are still in place, and the run let go on.
  // Whether it was stopped at the moment, or too late for it, or whether
  // the moment never came.
  enum class Stop { AtTheMoment, TooLate, NeverCame };
  Stop StopAt(Moment moment, int signal, pid_t& pid) {
    FolderWatch tmp(tool_.Temporary());
    FolderWatch beside(folder_);
    std::vector<std::string> arguments = {"--probe-evaluators", "--output", "stopped.json"};
    if (moment == Moment::BetweenTransfers) arguments.push_back("--refresh");
    pid = tool_.Start(arguments);
    fs::path file;  // present while the moment lasts
    if (moment == Moment::Save) {
      // The first is made and removed by the check before the run.
      const std::string temporary = beside.WaitFor(".stopped.json.", pid, 2);
      if (temporary.empty()) return Stop::NeverCame;
      file = folder_ / temporary;
    } else {
      const std::string session = tmp.WaitFor("qxpe-session-", pid);
      if (session.empty()) return Stop::NeverCame;
      file = tool_.Temporary() / session;
      if (moment == Moment::BetweenTransfers) {
        FolderWatch inside(file);
        if (inside.WaitFor("first-transfer.json", pid).empty()) return Stop::NeverCame;
        file /= "first-transfer.json";
      }
    }
    ::kill(pid, SIGSTOP);
    siginfo_t info{};
    // Not reaped: the run's end is for Wait.
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WSTOPPED | WEXITED | WNOWAIT) != 0 ||
        info.si_code != CLD_STOPPED)
      return Stop::TooLate;
    const bool inMoment = fs::exists(file) && FileText(folder_ / "stopped.json") == "old";
    ::kill(pid, signal);
    ::kill(pid, SIGCONT);
    return inMoment ? Stop::AtTheMoment : Stop::TooLate;
  }

  fs::path folder_ = MakeUniqueTempFolder("qx-e2e-signal-");
  SessionToolRunner tool_{folder_};
  struct rlimit core_ {};
};

// Every path under a folder, for a failure's message.
std::string Tree(const fs::path& folder) {
  std::string tree;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) tree += entry.path().string() + "\n";
  return tree;
}

// The names the test's folder holds besides the tool's report files and
// its temporary folder.
std::vector<std::string> Left(const fs::path& folder) {
  std::vector<std::string> names;
  for (const std::string& name : NamesIn(folder))
    if (name != "stdout" && name != "stderr" && name != "tmp") names.push_back(name);
  return names;
}

TEST_F(SessionToolSignalTest, AStopAtAnyMomentRemovesWhatTheRunMade) {
  for (const Moment moment : {Moment::Transfer, Moment::Save, Moment::BetweenTransfers}) {
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1}) {
      SCOPED_TRACE(MomentName(moment) + ", signal " + std::to_string(signal));
      // A run that passed the moment before it was frozen is started again,
      // some times at most. Whenever the signal landed, nothing is left.
      ToolOutcome outcome;
      bool inMoment = false;
      for (int attempt = 0; attempt < 20 && !inMoment; ++attempt) {
        std::ofstream(folder_ / "stopped.json") << "old";
        pid_t pid = 0;
        const Stop stop = StopAt(moment, signal, pid);
        inMoment = stop == Stop::AtTheMoment;
        outcome = tool_.Wait(pid);
        ASSERT_NE(stop, Stop::NeverCame) << outcome.err;
        EXPECT_EQ(Left(folder_), std::vector<std::string>{"stopped.json"});
        EXPECT_TRUE(NamesIn(tool_.Temporary()).empty()) << Tree(tool_.Temporary());
        fs::remove_all(tool_.Temporary());
        fs::create_directories(tool_.Temporary());
      }
      ASSERT_TRUE(inMoment) << "the run was never stopped at the moment";
      EXPECT_EQ(outcome.status, -signal) << outcome.err;
      EXPECT_TRUE(FileText(folder_ / "stopped.json") == "old") << "the old output was replaced";
    }
  }
}

// A stop that comes once the output is in place (renamed over the old one,
// or made new) is held: the run goes on to its end and exits with its own
// status, and the output stays. Frozen as soon as the output is renamed
// into place, the run gets the signal before it could end.
TEST_F(SessionToolSignalTest, AStopOnceTheOutputIsInPlaceIsHeldToTheEnd) {
  for (const bool existed : {false, true}) {
    for (const int signal : {SIGTERM, SIGINT, SIGPIPE, SIGUSR1}) {
      SCOPED_TRACE(std::string(existed ? "an old output, " : "a new output, ") + "signal " + std::to_string(signal));
      ToolOutcome outcome;
      bool frozen = false;
      for (int attempt = 0; attempt < 20 && !frozen; ++attempt) {
        fs::remove(folder_ / "made.json");
        if (existed) std::ofstream(folder_ / "made.json") << "old";
        FolderWatch beside(folder_);
        const pid_t pid = tool_.Start({"--set", "GeometryMode=3", "--output", "made.json"});
        const bool saved = !beside.WaitFor("made.json", pid).empty();
        ::kill(pid, SIGSTOP);
        siginfo_t info{};
        frozen = ::waitid(P_PID, static_cast<id_t>(pid), &info, WSTOPPED | WEXITED | WNOWAIT) == 0 &&
                 info.si_code == CLD_STOPPED;
        ::kill(pid, signal);
        ::kill(pid, SIGCONT);
        outcome = tool_.Wait(pid);
        ASSERT_TRUE(saved) << outcome.err;
      }
      ASSERT_TRUE(frozen) << "the run always ended before it was frozen";
      EXPECT_EQ(outcome.status, 0) << outcome.err;
      EXPECT_TRUE(FileText(folder_ / "made.json").starts_with("{")) << "the output is the run's";
      EXPECT_EQ(Left(folder_), std::vector<std::string>{"made.json"});
      EXPECT_TRUE(NamesIn(tool_.Temporary()).empty()) << Tree(tool_.Temporary());
    }
  }
}

// The reader of the tool's report is gone (as after `| head -1`) before the
// run writes its first line, which comes before the output is made: the run
// ends by SIGPIPE after removing what it made; started with SIGPIPE ignored
// it runs on and exits 1, for its report was not written.
TEST_F(SessionToolSignalTest, AReaderThatGoesAwayEndsTheRunAsAFailure) {
  for (const bool ignored : {false, true}) {
    SCOPED_TRACE(ignored ? "SIGPIPE ignored" : "SIGPIPE as default");
    std::ofstream(folder_ / "piped.json") << "old";
    // The tool holds the only writing end, and no reading end is left.
    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    ::close(pipe[0]);
    const pid_t pid = tool_.Start({"--output", "piped.json"}, {.out = pipe[1], .temporaryFolder = {}, .pipeSignalIgnored = ignored});
    ::close(pipe[1]);
    const ToolOutcome outcome = tool_.Wait(pid);
    if (!ignored) {
      EXPECT_EQ(outcome.status, -SIGPIPE) << outcome.err;
      EXPECT_TRUE(FileText(folder_ / "piped.json") == "old") << "the old output was replaced";
    } else {
      EXPECT_EQ(outcome.status, 1) << outcome.err;
      EXPECT_EQ(outcome.err,
                "qxpe-session: the report could not be written to the standard output: Broken pipe\n");
    }
    EXPECT_EQ(Left(folder_), std::vector<std::string>{"piped.json"});
    EXPECT_TRUE(NamesIn(tool_.Temporary()).empty());
  }
}

// Started with SIGCHLD ignored (a shell's `trap '' CHLD`, a supervisor),
// the run still learns how its STEP reader ended and reads the model. Bash
// passes the ignored signal on to the program it runs (dash does not).
TEST_F(SessionToolSignalTest, AStartWithSIGCHLDIgnoredReadsTheModel) {
  std::ofstream(folder_ / "part.step", std::ios::binary) << step_text::DataText("brep-hollow.step");
  const std::string ignoredThenRun = "trap '' CHLD; grep -q '^SigIgn:.*[13579bdf]....$' /proc/self/status && exec \"$0\" \"$@\"";
  const ToolOutcome outcome =
      tool_.Run({"-c", ignoredThenRun, QX_SESSION_TOOL, "--model", "part.step", "--output", "out.json"},
                {.program = "/bin/bash"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  EXPECT_NE(outcome.out.find("faces 8"), std::string::npos) << outcome.out;
}

}  // namespace
