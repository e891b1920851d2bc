// The session tool as its users meet it: the built program run with
// arguments, its exit status (0 success, 1 the run failed, 2 a usage
// error), what it says and which files it leaves.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "PartSession.h"
#include "SessionToolRunner.h"
#include "tests/common/UniqueTempFolder.h"

namespace {

class SessionToolExitTest : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(folder_); }

  pid_t Start(const std::vector<std::string>& arguments) { return tool_.Start(arguments); }
  ToolOutcome Wait(pid_t pid) { return tool_.Wait(pid); }
  ToolOutcome RunTool(const std::vector<std::string>& arguments) { return tool_.Run(arguments); }
  std::vector<std::string> Names(const std::filesystem::path& folder) const { return NamesIn(folder); }

  std::filesystem::path folder_ = MakeUniqueTempFolder("qx-e2e-exit-");
  SessionToolRunner tool_{folder_};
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
      {{"--set", "TransferSolidBodies=0", "--output", "out/none.json"}, 1,
       "no body was transferred: the settings leave out every kind of body the model holds: solids, sheets "
       "(surfaces, or solids whose faces do not close) and curves; --set TransferSolidBodies=1 sends solids, "
       "--set TransferSurfaceBodies=1 sends sheets and --set TransferLineBodies=1 sends curves"},
      {{"--model", "missing.step"}, 1, "model file not found: missing.step"},
      {{"--model", "text.step"}, 1, "not a STEP file (it does not begin with ISO-10303-21;): text.step"},
      {{"--model", "cut.step"}, 1, "the STEP file is cut short"},
      {{"--output", "a\\b.json"}, 1, "a file name with a backslash is not taken"},
      {{"--output", "a\xff.json"}, 1, "a file name must be UTF-8 text, not a\\xFF.json"},
      {{"--model", "m\xc3\x28.step"}, 1, "a file name must be UTF-8 text"},
      {{"--output", "/proc/qx-session.json"}, 1, "cannot write the output /proc/qx-session.json: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const ToolOutcome outcome = RunTool(c.arguments);
    EXPECT_EQ(outcome.status, c.status) << outcome.err;
    EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.err.find("--help") != std::string::npos, c.hint) << outcome.err;
    EXPECT_EQ(outcome.err.find("note:"), std::string::npos) << outcome.err;
    // Refused before the transfer: nothing of it was shown.
    if (c.status != 0 && c.says.find("no body") == std::string::npos) {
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

  const ToolOutcome help = RunTool({"--help"});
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
    ToolOutcome outcome;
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

// A copy of a test data file with one text replaced.
void WriteEdited(const char* source, const std::string& from, const std::string& to,
                 const std::filesystem::path& copy) {
  std::string text = FileText(DataFile(source));
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  std::ofstream(copy, std::ios::binary) << text.replace(at, from.size(), to);
}

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Every run that failed says why in one line and exits non-zero: 1 when it
// ran or could not run, 2 for what the user asked that the host can't do.
TEST_F(SessionToolExitTest, ARunThatFailedSaysWhyOnceAndNeverExitsZero) {
  // The plate's solid left out: only its sheet is left; the curves' part
  // without its solid: only curves.
  ASSERT_NO_FATAL_FAILURE(WriteEdited("brep-plate-sheet.step", "(#11,#15,#621),#741)", "(#11,#621),#741)",
                                      folder_ / "sheet.step"));
  ASSERT_NO_FATAL_FAILURE(WriteEdited("facets-spline-curves.step", "(#11,#15,#345,#367),#376)",
                                      "(#11,#345,#367),#376)", folder_ / "curves.step"));
  std::filesystem::create_symlink("loop.step", folder_ / "loop.step");
  std::filesystem::create_directories(folder_ / "a\\b");
  std::filesystem::create_directories(folder_ / "c\xff");
  const std::vector<std::string> refresh = {"--set", "ParameterLevel=1", "--set", "TransferParameters=1", "--refresh"};
  // The refresh's settings, then the case's own (a later --set wins).
  const auto with = [&refresh](const std::vector<std::string>& more) {
    std::vector<std::string> all = refresh;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };

  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string says;               // the error output's line (a mistake adds a pointer to --help)
    std::string temporaryFolder{};  // TMPDIR, when not the test's own
  };
  const Case cases[] = {
      // The parts refuse the edit: the host received errors.
      {with({"--model", "sample:assembly", "--edit", "REVISION=1e10"}), 1,
       "qxpe-session: the transfer ended with errors: Parameter values could not be updated. (the first of 2 errors)"},
      {with({"--edit", "REVISION=1e10"}), 1,
       "qxpe-session: the transfer failed: Parameter values could not be updated."},
      // No body: which kinds were left out, and the setting that sends them.
      {{"--model", "sheet.step"}, 1,
       "qxpe-session: no body was transferred: the settings leave out every kind of body the model holds: sheets "
       "(surfaces, or solids whose faces do not close); --set TransferSurfaceBodies=1 sends them"},
      {{"--model", "curves.step", "--set", "GeometryMode=2"}, 1,
       "qxpe-session: no body was transferred: the settings leave out every kind of body the model holds: curves; "
       "--set TransferLineBodies=1 sends them"},
      // What the host can't do.
      {with({"--edit", "d1=nan"}), 2, "qxpe-session: --edit d1 takes a finite number, not \"nan\""},
      {with({"--edit", "d1=-inf"}), 2, "qxpe-session: --edit d1 takes a finite number, not \"-inf\""},
      {with({"--edit", "d1=1e400"}), 2, "qxpe-session: --edit d1 takes a finite number, not \"1e400\""},
      {with({"--set", "ParameterLevel=2", "--edit", "d7=1"}), 2,
       "qxpe-session: --edit: \"d7\" can't be changed: the host received it as not editable"},
      {with({"--model", "sample:assembly", "--selective", "[9]"}), 2,
       "qxpe-session: --selective: the first transfer made no part at the component path [9] "
       "(it made [4], [5], [6,2], [6,3])"},
      {with({"--model", "sample:assembly", "--selective", "[6]"}), 2,
       "qxpe-session: --selective: [6] is a sub-assembly; select its parts by their own paths ([6,2], [6,3])"},
      {with({"--selective", "pin"}), 2,
       "qxpe-session: --selective: the first transfer made no part at the component path pin (it made bracket)"},
      // Files the run can't use.
      {{"--model", "loop.step"}, 1,
       "qxpe-session: cannot read the model file loop.step: Too many levels of symbolic links"},
      {{}, 1, "qxpe-session: cannot make the session's folder " + (folder_ / "missing").string() + "/qxpe-session-",
       (folder_ / "missing").string()},
      {{}, 1,
       "qxpe-session: the temporary folder can't be given to the CAD program: its path holds a backslash, which the "
       "CAD program reads as a folder separator: " + (folder_ / "a\\b").string(),
       (folder_ / "a\\b").string()},
      {{}, 1,
       "qxpe-session: the temporary folder can't be given to the CAD program: its path is not UTF-8 text, which the "
       "CAD program's names can't carry: " + folder_.string() + "/c\\xFF",
       (folder_ / "c\xff").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments) + " " + c.temporaryFolder);
    const ToolOutcome outcome = tool_.Run(c.arguments, {.temporaryFolder = c.temporaryFolder});
    EXPECT_EQ(outcome.status, c.status) << outcome.err;
    EXPECT_EQ(outcome.err.substr(0, c.says.size()), c.says) << outcome.err;
    EXPECT_EQ(Count(outcome.err, "qxpe-session: "), 1) << outcome.err;
    EXPECT_EQ(outcome.err.find("HRESULT"), std::string::npos) << outcome.err;
    EXPECT_LE(Count(outcome.out + outcome.err, "No valid body was transferred."), 1) << outcome.out;
  }
  EXPECT_TRUE(Names(folder_ / "tmp").empty()) << "the install folder is removed";
}

}  // namespace
