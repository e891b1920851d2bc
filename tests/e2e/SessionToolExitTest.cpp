// The session tool as its users meet it: the built program run with
// arguments, its exit status (0 success, 1 the run failed, 2 a usage
// error), what it says and which files it leaves.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "PartSession.h"
#include "tests/common/UniqueTempFolder.h"

extern char** environ;

namespace {

struct Outcome {
  int status = -1;  // the exit status, or -signal when a signal ended it
  std::string out;
  std::string err;
};

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class SessionToolExitTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = MakeUniqueTempFolder("qx-e2e-exit-"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Starts the tool with the arguments exactly as given (no shell), its
  // temporary folder inside the test's; the process id.
  pid_t Start(const std::vector<std::string>& arguments) {
    std::vector<std::string> all = {QX_SESSION_TOOL};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = {"TMPDIR=" + (folder_ / "tmp").string()};
    for (char** e = environ; *e; ++e)
      if (!std::string(*e).starts_with("TMPDIR=")) variables.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::filesystem::create_directories(folder_ / "tmp");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (folder_ / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (folder_ / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, folder_.c_str());
    pid_t pid = 0;
    EXPECT_EQ(::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

  Outcome Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    Outcome outcome;
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    outcome.out = FileText(folder_ / "stdout");
    outcome.err = FileText(folder_ / "stderr");
    return outcome;
  }

  Outcome RunTool(const std::vector<std::string>& arguments) { return Wait(Start(arguments)); }

  // The names in a folder of the test's.
  std::vector<std::string> Names(const std::filesystem::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path folder_;
};

TEST_F(SessionToolExitTest, TheExitStatusTellsSuccessFailureAndMisuse) {
  std::ofstream(folder_ / "text.step") << "not a model\n";
  const std::string step = DataFile("brep-hollow.step");
  std::string whole = FileText(step);
  std::ofstream(folder_ / "cut.step") << whole.substr(0, whole.size() / 2);
  std::filesystem::create_directories(folder_ / "out");

  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string says;     // in the error output
    bool hint = false;    // points to --help
  };
  const Case cases[] = {
      {{"--set", "GeometryMode=3", "--output", "out/ok.json"}, 0, ""},
      {{"--set", "GeometryMode=4"}, 2, "setting GeometryMode takes 0, 1, 2 or 3, not \"4\"", true},
      {{"--set", "SplineFaceKind=2147483647"}, 2, "takes 0, 1 or 2", true},
      {{"--frobnicate"}, 2, "unknown argument", true},
      // The transfer fails: it says what failed, and nothing about modes.
      {{"--set", "TransferSolidBodies=0", "--output", "out/none.json"}, 1, "No valid body was transferred."},
      {{"--model", "missing.step"}, 1, "model file not found: missing.step"},
      {{"--model", "text.step"}, 1, "not a STEP file (it does not begin with ISO-10303-21;): text.step"},
      {{"--model", "cut.step"}, 1, "the STEP file is cut short"},
      {{"--output", "a\\b.json"}, 1, "a file name with a backslash is not taken"},
      {{"--output", "a\xff.json"}, 1, "a file name must be UTF-8 text, not a\\xFF.json"},
      {{"--model", "m\xc3\x28.step"}, 1, "a file name must be UTF-8 text"},
      {{"--output", "/proc/qx-session.json"}, 1, "cannot create the output in /proc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const Outcome outcome = RunTool(c.arguments);
    EXPECT_EQ(outcome.status, c.status) << outcome.err;
    EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.err.find("--help") != std::string::npos, c.hint) << outcome.err;
    EXPECT_EQ(outcome.err.find("note:"), std::string::npos) << outcome.err;
    // Refused before the transfer: nothing of it was shown.
    if (c.status != 0 && c.says.find("valid body") == std::string::npos) {
      EXPECT_EQ(outcome.out.find("progress"), std::string::npos) << outcome.out;
    }
  }
  // Only the outputs asked for were written, each whole and under its own
  // name; no temporary file is left beside them, nor a file under another
  // name than the one given.
  EXPECT_EQ(Names(folder_ / "out"), std::vector<std::string>{"ok.json"});
  const std::string written = FileText(folder_ / "out" / "ok.json");
  EXPECT_TRUE(written.ends_with("}\n") || written.ends_with("}")) << "the whole output";
  for (const std::string& name : Names(folder_))
    EXPECT_TRUE(name == "out" || name == "tmp" || name.ends_with(".step") || name.starts_with("std")) << name;
  EXPECT_TRUE(Names(folder_ / "tmp").empty()) << "the install folder is removed";

  const Outcome help = RunTool({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("  GeometryMode=0 "), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("(0, 1, 2 or 3)"), std::string::npos) << help.out;
}

// A run stopped by SIGINT or SIGTERM ends by that signal and leaves no
// install folder behind.
TEST_F(SessionToolExitTest, AStoppedRunRemovesItsInstallFolder) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    // A run that ends by itself before the signal lands exits with 0; it is
    // started again, a few times at most. A tool that ignores the signal
    // exits with 0 every time and fails below.
    Outcome outcome;
    for (int attempt = 0; attempt < 5; ++attempt) {
      const pid_t pid = Start({"--output", "stopped.json", "--probe-evaluators"});
      // Stopped as soon as its install folder is there.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (Names(folder_ / "tmp").empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      ASSERT_FALSE(Names(folder_ / "tmp").empty()) << "the run made no install folder";
      ::kill(pid, signal);
      outcome = Wait(pid);
      if (outcome.status != 0) break;
      // Finished before the signal: its install folder is gone, its output whole.
      EXPECT_TRUE(Names(folder_ / "tmp").empty()) << Names(folder_ / "tmp").front();
      EXPECT_TRUE(std::filesystem::exists(folder_ / "stopped.json"));
      std::filesystem::remove(folder_ / "stopped.json");
    }
    EXPECT_EQ(outcome.status, -signal) << "stopped while it ran";
    EXPECT_TRUE(Names(folder_ / "tmp").empty()) << Names(folder_ / "tmp").front();
    EXPECT_FALSE(std::filesystem::exists(folder_ / "stopped.json"));
  }
}

}  // namespace
