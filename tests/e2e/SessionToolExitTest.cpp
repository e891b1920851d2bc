// The session tool as its users meet it: the built program run with
// arguments, its exit status (0 success, 1 the run failed, 2 a usage
// error), what it says and which files it leaves.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FolderWatch.h"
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
      // A command-line mistake, however late on the line; --help wins over one.
      {{"--model", "sample:nope"}, 2, "unknown sample \"nope\" (the samples are sample:bracket and sample:assembly)",
       true},
      {{"--output", "out/a.json", "--output", "out/b.json"}, 2, "--output is given more than once", true},
      {{"--", "--help"}, 2, "unexpected argument \"--help\"", true},
      {{"--set", "GeometryMode=9", "--model", "sample:nope", "--help"}, 0, ""},
      // The transfer fails: it says what failed, and nothing about modes.
      {{"--set", "TransferSolidBodies=0", "--output", "out/none.json"}, 1,
       "no body was transferred: the settings leave out every kind of body the model holds: solids, sheets "
       "(surfaces, or solids whose faces do not close) and curves; --set TransferSolidBodies=1 sends solids, "
       "--set TransferSurfaceBodies=1 sends sheets and --set TransferLineBodies=1 sends curves"},
      {{"--model", "missing.step"}, 1, "model file not found: missing.step"},
      {{"--model", "text.step"}, 1, "not a STEP file (it does not begin with ISO-10303-21;): text.step"},
      {{"--model", "cut.step"}, 1, "the STEP file is cut short"},
      // A backslash it repeats is shown as \\.
      {{"--output", "a\\b.json"}, 1, "its name \"a\\\\b.json\" holds a backslash"},
      {{"--output", "a\xff.json"}, 1, "its name \"a\\xFF.json\" is not UTF-8 text"},
      {{"--model", "m\xc3\x28.step"}, 1, "its name \"m\\xC3(.step\" is not UTF-8 text"},
      // Parts of mixed dimension that the mixed-dimension choice left out.
      {{"--set", "TransferSurfaceBodies=1", "--set", "MixedBodyChoice=5", "--output", "out/mixed.json"}, 0, ""},
      {{"--output", "/proc/qx-session.json"}, 1, "cannot write the output /proc/qx-session.json: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const ToolOutcome outcome = RunTool(c.arguments);
    EXPECT_EQ(outcome.status, c.status) << outcome.err;
    EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.err.find("--help") != std::string::npos, c.hint) << outcome.err;
    // A mistake of the command line is one line, the pointer to --help in it.
    if (c.hint) {
      EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    }
    EXPECT_EQ(outcome.err.find("note:"), std::string::npos) << outcome.err;
    // Refused before the transfer: nothing of it was shown.
    if (c.status != 0 && c.says.find("no body") == std::string::npos) {
      EXPECT_EQ(outcome.out.find("progress"), std::string::npos) << outcome.out;
    }
  }
  // Only the outputs asked for were written, each whole and under its own
  // name; no temporary file is left beside them, nor a file under another
  // name than the one given.
  EXPECT_EQ(Names(folder_ / "out"), (std::vector<std::string>{"mixed.json", "ok.json"}));
  const std::string written = FileText(folder_ / "out" / "ok.json");
  EXPECT_TRUE(written.ends_with("}\n") || written.ends_with("}")) << "the whole output";
  for (const std::string& name : Names(folder_))
    EXPECT_TRUE(name == "out" || name == "tmp" || name.ends_with(".step") || name.starts_with("std")) << name;
  EXPECT_TRUE(Names(folder_ / "tmp").empty()) << "the install folder is removed";

  const ToolOutcome help = RunTool({"--frobnicate", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("usage: qxpe-session")) << help.out;
  EXPECT_NE(help.out.find("  GeometryMode=0 "), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("(0, 1, 2 or 3)"), std::string::npos) << help.out;
}

// A failure is one line, whatever the arguments it repeats hold: a control
// character (a line feed among them) and a byte that is not UTF-8 are shown
// as \xNN, and a mistake of the command line has its pointer to --help in
// that line.
TEST_F(SessionToolExitTest, AFailureIsOneLineWhateverBytesItRepeats) {
  const std::string hint = " (run qxpe-session --help for usage)\n";
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {{"--frob\xff\nx"}, 2, "qxpe-session: unknown argument \"--frob\\xFF\\x0Ax\"" + hint},
      {{"--set", "Geo\nmetry\xc3=1"}, 2, "qxpe-session: unknown setting \"Geo\\x0Ametry\\xC3\"" + hint},
      {{"--model", "sample:a\x1b[2Jb"}, 2,
       "qxpe-session: unknown sample \"a\\x1B[2Jb\" (the samples are sample:bracket and sample:assembly)" + hint},
      {{"--", "x\ny"}, 2,
       "qxpe-session: unexpected argument \"x\\x0Ay\" (the tool takes no arguments besides its options)" + hint},
      {{"--refresh", "--edit", "d\r1=x"}, 2,
       "qxpe-session: --edit d\\x0D1: \"x\" is no number the tool reads (it reads decimal numbers, such as 45, -2.5 "
       "or 1e3)" + hint},
      {{"--model", "a\nb.step"}, 1, "qxpe-session: model file not found: a\\x0Ab.step\n"},
      // A backslash is shown as \\: the text a\x0Ab shows apart from a line feed.
      {{"--frob\\x0Ax"}, 2, "qxpe-session: unknown argument \"--frob\\\\x0Ax\"" + hint},
      // Text the module would be given changed (U+FFFD for each stray byte)
      // is refused, naming where it was given, as a path is.
      {{"--set", "ParameterKeys=d\xff"}, 2,
       "qxpe-session: setting ParameterKeys takes any UTF-8 text, not \"d\\xFF\"" + hint},
      {{"--set", "ItemNameKeys=\xc3(", "--set", "GeometryMode=3"}, 2,
       "qxpe-session: setting ItemNameKeys takes any UTF-8 text, not \"\\xC3(\"" + hint},
      {{"--doc", "bracket\xe9.prt"}, 2, "qxpe-session: --doc takes UTF-8 text, not \"bracket\\xE9.prt\"" + hint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const ToolOutcome outcome = RunTool(c.arguments);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.err, c.err);
  }
  // The summary's lines too.
  const ToolOutcome written = RunTool({"--set", "GeometryMode=3", "--output", "o\nut.json"});
  EXPECT_EQ(written.status, 0) << written.err;
  EXPECT_NE(written.out.find("/o\\x0Aut.json\n"), std::string::npos) << written.out;
}

// A run started with standard descriptors closed (`<&-`, `>&-`, `2>&-`, as
// cron jobs, daemons and some supervisors start programs) reads its model
// and writes its output all the same: no file it opens takes a standard
// descriptor's number, to be written into by a print or replaced in the
// reader's process.
TEST_F(SessionToolExitTest, ARunStartedWithStandardDescriptorsClosedReadsItsModel) {
  std::filesystem::copy_file(DataFile("brep-hollow.step"), folder_ / "m.step");
  const std::vector<int> closings[] = {{0}, {1}, {2}, {1, 2}, {0, 1, 2}};
  for (const std::vector<int>& closed : closings) {
    SCOPED_TRACE(::testing::PrintToString(closed));
    std::filesystem::remove(folder_ / "out.json");
    const ToolOutcome outcome = tool_.Run({"--model", "m.step", "--output", "out.json"}, {.closed = closed});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    if (std::find(closed.begin(), closed.end(), 1) == closed.end()) {
      EXPECT_NE(outcome.out.find("output: "), std::string::npos) << outcome.out;
    }
    const std::string written = FileText(folder_ / "out.json");
    EXPECT_TRUE(written.starts_with("{") && written.ends_with("}\n")) << written.substr(0, 100);
  }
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
      FolderWatch made(folder_ / "tmp");
      const pid_t pid = Start({"--output", "stopped.json", "--probe-evaluators"});
      // Stopped as soon as its install folder is there.
      const bool installed = !made.WaitFor("", pid).empty();
      ::kill(pid, signal);
      outcome = Wait(pid);
      ASSERT_TRUE(installed) << "the run made no install folder";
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
  // A temporary folder as long as the module takes, and one longer.
  const std::filesystem::path longest = folder_ / std::string(213 - folder_.string().size() - 1, 't');
  std::filesystem::create_directories(longest);
  std::filesystem::create_directories(longest.string() + "1");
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
      // No body: parts of mixed dimension, none of whose kinds the choice keeps.
      {{"--set", "TransferSurfaceBodies=1"}, 1,
       "qxpe-session: no body was transferred: bracket holds bodies of mixed dimension (solids and sheets), and the "
       "mixed-dimension choice MixedBodyChoice=0 keeps none of them; --set MixedBodyChoice=5 keeps solids and "
       "sheets"},
      {{"--model", DataFile("facets-spline-curves.step"), "--set", "TransferLineBodies=1"}, 1,
       "qxpe-session: no body was transferred: CURVES holds bodies of mixed dimension (solids and curves), and the "
       "mixed-dimension choice MixedBodyChoice=0 keeps none of them; --set MixedBodyChoice=6 keeps solids and "
       "curves"},
      // What the host can't do.
      {with({"--edit", "d1=nan"}), 2, "qxpe-session: --edit d1 takes a finite number, not \"nan\""},
      {with({"--edit", "d1=-inf"}), 2, "qxpe-session: --edit d1 takes a finite number, not \"-inf\""},
      {with({"--edit", "d1=1e400"}), 2,
       "qxpe-session: --edit d1: 1e400 is too large for a double: it overflows to infinity"},
      {with({"--edit", "d1=1e-400"}), 2, "qxpe-session: --edit d1: 1e-400 is too small for a double: it underflows to 0"},
      // Two edits of one value, by one name or by the one model that holds it.
      {with({"--edit", "d1=45", "--edit", "d1=50"}), 2,
       "qxpe-session: --edit d1=45 and --edit d1=50 both change the value d1 of bracket; give one of them"},
      {with({"--edit", "bracket:d2=11", "--edit", "d0=100", "--edit", "d2=12"}), 2,
       "qxpe-session: --edit bracket:d2=11 and --edit d2=12 both change the value d2 of bracket; give one of them"},
      {with({"--model", "sample:assembly", "--edit", "bracket:d1=45", "--edit", "bracket:d1=50"}), 2,
       "qxpe-session: --edit bracket:d1=45 and --edit bracket:d1=50 both change the value d1 of bracket; give one "
       "of them"},
      {with({"--set", "ParameterLevel=2", "--edit", "d7=1"}), 2,
       "qxpe-session: --edit: \"d7\" can't be changed: the host received it as not editable"},
      // An edit of a name that several models hold, not aimed at one of them.
      {with({"--model", "sample:assembly", "--edit", "d1=45"}), 2,
       "qxpe-session: --edit: several models hold a value named \"d1\": bracket and pin; name the one meant as "
       "MODEL:NAME (--edit bracket:d1=VALUE)"},
      {with({"--model", "sample:assembly", "--edit", "d0=6"}), 2,
       "qxpe-session: --edit: several models hold a value named \"d0\": assembly, bracket and pin; name the one "
       "meant as MODEL:NAME (--edit assembly:d0=VALUE)"},
      {with({"--model", "sample:assembly", "--edit", "gear:d1=45"}), 2,
       "qxpe-session: --edit: the host holds no values of a model named \"gear\" (it holds values of assembly, "
       "bracket and pin)"},
      {with({"--model", "sample:assembly", "--edit", "pin:REVISION=2"}), 2,
       "qxpe-session: --edit: the host holds no value named \"pin:REVISION\""},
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
      {{}, 1, "qxpe-session: the temporary folder " + (folder_ / "missing").string() + " does not exist",
       (folder_ / "missing").string()},
      {{}, 1,
       "qxpe-session: the temporary folder can't be given to the CAD program: its folder \"a\\\\b\" holds a backslash, "
       "which the CAD program reads as a folder separator: " + (folder_ / "a\\\\b").string(),
       (folder_ / "a\\b").string()},
      {{}, 1,
       "qxpe-session: the temporary folder can't be given to the CAD program: its folder \"c\\xFF\" is not UTF-8 "
       "text, which the CAD program's names can't carry: " + folder_.string() + "/c\\xFF",
       (folder_ / "c\xff").string()},
      // The module loads its runtime libraries from the session's folder by
      // paths of at most 271 bytes.
      {{}, 1,
       "qxpe-session: the temporary folder can't be given to the CAD program: its path of 214 bytes is too long: the "
       "module loads its runtime libraries from the session's folder in it by paths of at most 271 bytes, which "
       "leaves the folder's path at most 213: " + longest.string() + "1 (set TMPDIR to another folder)",
       longest.string() + "1"},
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
  const ToolOutcome fits = tool_.Run({"--set", "GeometryMode=3"}, {.temporaryFolder = longest.string()});
  EXPECT_EQ(fits.status, 0) << fits.err;
  EXPECT_TRUE(Names(longest).empty());
}

// The values of the models' dimensions as the host holds them after a
// refresh, by host part name.
std::map<std::string, std::map<std::string, double>> Dimensions(const std::filesystem::path& output) {
  std::map<std::string, std::map<std::string, double>> values;
  const std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& part) {
    for (const nlohmann::json& parameter : part.value("parameters", nlohmann::json::array()))
      if (parameter["value"].is_number())
        values[part["name"].get<std::string>()][parameter["name"].get<std::string>()] = parameter["value"];
    for (const nlohmann::json& child : part.value("children", nlohmann::json::array())) walk(child);
  };
  const nlohmann::json saved = nlohmann::json::parse(FileText(output));
  for (const nlohmann::json& part : saved["parts"]) walk(part);
  return values;
}

// An edit aimed at one model changes that model's value in each of its
// instances, and no other model's value of the same name.
TEST_F(SessionToolExitTest, AnEditAimedAtOneModelChangesOnlyThatModel) {
  const std::vector<std::string> refresh = {"--model", "sample:assembly", "--set", "ParameterLevel=1",
                                            "--set",   "TransferParameters=1", "--refresh"};
  std::vector<std::string> unedited = refresh;
  unedited.insert(unedited.end(), {"--output", "before.json"});
  ASSERT_EQ(RunTool(unedited).status, 0);
  std::vector<std::string> edited = refresh;
  edited.insert(edited.end(), {"--edit", "bracket:d1=45", "--edit", "assembly:d0=6", "--output", "after.json"});
  const ToolOutcome outcome = RunTool(edited);
  ASSERT_EQ(outcome.status, 0) << outcome.err;

  auto expected = Dimensions(folder_ / "before.json");
  ASSERT_EQ(expected.count("[4]@#$%=bracket[4]"), 1u);
  ASSERT_NE(expected["[4]@#$%=bracket[4]"]["d1"], 45);
  expected["assembly.asm"]["d0"] = 6;
  expected["[4]@#$%=bracket[4]"]["d1"] = 45;
  expected["[5]@#$%=bracket[5]"]["d1"] = 45;
  EXPECT_EQ(Dimensions(folder_ / "after.json"), expected);
}

// A sanitizer's report in the run's standard error fails the test that ran
// it, whatever exit status the test expected; the tool's own lines, which
// may repeat what the user gave, never count as one.
TEST_F(SessionToolExitTest, ASanitizersReportFailsTheTestThatRanTheTool) {
  struct Case {
    std::string err;
    bool report;
  };
  const Case cases[] = {
      {"==4242==ERROR: AddressSanitizer: heap-use-after-free on address 0x602000000010", true},
      {"==4242==ERROR: LeakSanitizer: detected memory leaks", true},
      {"/src/tools/x.cpp:12:5: runtime error: signed integer overflow: 2147483647 + 1", true},
      {"SUMMARY: UndefinedBehaviorSanitizer: undefined-behavior /src/tools/x.cpp:12:5", true},
      {"qxpe-session: model file not found: runtime error: a.step", false},
      {"qxpe-session: model file not found: ==1==ERROR: AddressSanitizer.step", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    // A program that ends as the tool does when it failed, and says so.
    const std::vector<std::string> arguments = {"-c", "printf 'qxpe-session: failed\\n%s\\n' \"$0\" >&2; exit 1", c.err};
    ToolOutcome outcome;
    if (c.report) {
      EXPECT_NONFATAL_FAILURE(outcome = tool_.Run(arguments, {.program = "/bin/sh"}), "a sanitizer reported");
    } else {
      outcome = tool_.Run(arguments, {.program = "/bin/sh"});
    }
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "qxpe-session: failed\n" + c.err + "\n");
  }
}

}  // namespace
