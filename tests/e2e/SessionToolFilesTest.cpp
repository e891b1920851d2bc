// The user's files as the session tool treats them, run as its users run
// it: the model is never overwritten, an output is only ever a regular file
// (a link to one is followed), replaced whole with its rights kept, and a
// save that fails says which file and why.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PartSession.h"
#include "SessionToolRunner.h"
#include "tests/common/StepText.h"
#include "tests/common/UniqueTempFolder.h"

namespace {

namespace fs = std::filesystem;

class SessionToolFilesTest : public ::testing::Test {
 protected:
  void TearDown() override { fs::remove_all(folder_); }

  // The names the test's folder holds besides the tool's own report files.
  std::vector<std::string> Left(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const std::string& name : NamesIn(folder))
      if (name != "stdout" && name != "stderr" && name != "tmp") names.push_back(name);
    return names;
  }

  fs::path folder_ = fs::canonical(MakeUniqueTempFolder("qx-e2e-files-"));
  SessionToolRunner tool_{folder_};
};

mode_t Mode(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode;
}

// The output named as the model, by any spelling or link, is refused
// before anything runs, and the model keeps every byte.
TEST_F(SessionToolFilesTest, TheOutputIsNeverTheModel) {
  const std::string model = FileText(DataFile("brep-hollow.step"));
  fs::create_directories(folder_ / "sub");
  std::ofstream(folder_ / "m.step", std::ios::binary) << model;
  fs::create_symlink("m.step", folder_ / "link.json");
  fs::create_hard_link(folder_ / "m.step", folder_ / "hard.json");
  fs::create_symlink(folder_ / "m.step", folder_ / "model-link.step");

  struct Case {
    std::string model;
    std::string output;
  };
  const Case cases[] = {
      {"m.step", "m.step"},
      {"m.step", "./sub/../m.step"},
      {"m.step", (folder_ / "m.step").string()},
      {"m.step", "link.json"},
      {"m.step", "hard.json"},
      {"model-link.step", "m.step"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model + " -> " + c.output);
    const ToolOutcome outcome = tool_.Run({"--model", c.model, "--output", c.output});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "qxpe-session: the output is the model file " + c.model +
                               ": give another --output, the model is never overwritten\n");
    EXPECT_EQ(outcome.out.find("progress"), std::string::npos) << "refused before the transfer";
    EXPECT_EQ(FileText(folder_ / "m.step"), model);
  }
  EXPECT_TRUE(fs::is_symlink(folder_ / "link.json"));
  EXPECT_EQ(Left(folder_), (std::vector<std::string>{"hard.json", "link.json", "m.step", "model-link.step", "sub"}));
}

// An output that is not a regular file, or a link to one, is refused in one
// line and left as it is: the tool never turns a device, a FIFO or a link
// into a file of its own.
TEST_F(SessionToolFilesTest, AnOutputThatIsNoRegularFileIsRefusedAndLeftAlone) {
  ASSERT_EQ(::mkfifo((folder_ / "fifo.json").c_str(), 0600), 0);
  fs::create_symlink("fifo.json", folder_ / "to-fifo.json");
  fs::create_symlink("gone.json", folder_ / "dangling.json");
  fs::create_directories(folder_ / "folder.json");
  // As root, a character device of a number no driver uses; as a user there
  // is none to make.
  const bool device = ::mknod((folder_ / "device.json").c_str(), S_IFCHR | 0600, ::makedev(240, 177)) == 0;

  struct Case {
    std::string output;
    std::string why;
    mode_t kind;
  };
  std::vector<Case> cases = {
      {"fifo.json", "it is a pipe or FIFO, not a regular file", S_IFIFO},
      {"to-fifo.json", "it is a pipe or FIFO, not a regular file", S_IFLNK},
      {"dangling.json", "it is a link to a file that does not exist", S_IFLNK},
  };
  if (device) cases.push_back({"device.json", "it is a character device, not a regular file", S_IFCHR});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    const ToolOutcome outcome = tool_.Run({"--output", c.output});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "qxpe-session: cannot write the output " + (folder_ / c.output).string() + ": " + c.why + "\n");
    EXPECT_EQ(outcome.out.find("progress"), std::string::npos) << "refused before the transfer";
    EXPECT_EQ(Mode(folder_ / c.output) & S_IFMT, c.kind);
  }
  const ToolOutcome folder = tool_.Run({"--output", "folder.json"});
  EXPECT_EQ(folder.status, 1);
  EXPECT_EQ(folder.err, "qxpe-session: the output is a folder: " + (folder_ / "folder.json").string() + "\n");
  std::vector<std::string> expected = {"dangling.json", "fifo.json", "folder.json", "to-fifo.json"};
  if (device) expected.insert(expected.begin() + 1, "device.json");
  EXPECT_EQ(Left(folder_), expected);
}

// A regular output is replaced whole with its permission bits; through a
// link, the file it names is replaced and the link stays.
TEST_F(SessionToolFilesTest, AReplacedOutputKeepsItsRightsAndItsLink) {
  fs::create_directories(folder_ / "elsewhere");
  struct Case {
    std::string output;  // as given
    fs::path file;       // the file written
    mode_t mode;         // its rights before and after
  };
  const Case cases[] = {
      {"private.json", folder_ / "private.json", 0600},
      {"shared.json", folder_ / "shared.json", 0664},
      {"link.json", folder_ / "elsewhere" / "target.json", 0640},
  };
  fs::create_symlink(fs::path("elsewhere") / "target.json", folder_ / "link.json");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    std::ofstream(c.file) << "old";
    ASSERT_EQ(::chmod(c.file.c_str(), c.mode), 0);
    const ToolOutcome outcome = tool_.Run({"--set", "GeometryMode=3", "--output", c.output});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(FileText(c.file).starts_with("{")) << "replaced with the host model";
    EXPECT_EQ(Mode(c.file) & 07777, c.mode);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(c.file)));
  }
  EXPECT_TRUE(fs::is_symlink(folder_ / "link.json"));
  EXPECT_EQ(fs::read_symlink(folder_ / "link.json"), fs::path("elsewhere") / "target.json");
  EXPECT_EQ(Left(folder_), (std::vector<std::string>{"elsewhere", "link.json", "private.json", "shared.json"}));
  EXPECT_EQ(NamesIn(folder_ / "elsewhere"), std::vector<std::string>{"target.json"});
}

// A save that can't write the output says which file and why in one line
// and leaves the old output whole; a name too long for its folder (with
// the name the output is first written under) is caught before the run.
TEST_F(SessionToolFilesTest, ASaveThatFailsSaysWhichFileAndWhy) {
  std::ofstream(folder_ / "out.json") << "old";
  // The host model is far longer than the limit; the tool's report is not.
  const ToolOutcome limited = tool_.Run({"--output", "out.json"}, {.temporaryFolder = {}, .fileSizeLimit = 16384});
  EXPECT_EQ(limited.status, 1);
  EXPECT_EQ(limited.err, "qxpe-session: the host could not save its model: cannot write " +
                             (folder_ / "out.json").string() + ": File too large\n");
  EXPECT_TRUE(FileText(folder_ / "out.json") == "old") << "the old output was replaced";
  EXPECT_EQ(Left(folder_), std::vector<std::string>{"out.json"});

  // The output's own name fits, the name it is written under first does not.
  const std::string fits(250, 'n');
  const ToolOutcome longer = tool_.Run({"--output", fits});
  EXPECT_EQ(longer.status, 1);
  EXPECT_TRUE(longer.err.starts_with("qxpe-session: cannot write the output " + (folder_ / fits).string() +
                                     ": File name too long (it is written first under a name of"))
      << longer.err;
  EXPECT_EQ(longer.out.find("progress"), std::string::npos) << "refused before the transfer";
  const std::string tooLong(300, 'n');
  const ToolOutcome longest = tool_.Run({"--output", tooLong});
  EXPECT_EQ(longest.status, 1);
  EXPECT_EQ(longest.err,
            "qxpe-session: cannot write the output " + (folder_ / tooLong).string() + ": File name too long\n");
  EXPECT_EQ(Left(folder_), std::vector<std::string>{"out.json"});
}

// Every path the user gives is used as the system resolves it: ".." after a
// link to a folder is the folder above the link's target, not the folder
// the link is in. The output is never a file the user did not name, and a
// file is the model only when it is the model's file.
TEST_F(SessionToolFilesTest, PathsAreUsedAsTheSystemResolvesThem) {
  const std::string model = FileText(DataFile("brep-hollow.step"));
  // link -> real/inner: "link/.." is real, while "link/../x" spelt away is "x" here.
  fs::create_directories(folder_ / "real" / "inner");
  fs::create_directories(folder_ / "real" / "tmp");
  fs::create_symlink(fs::path("real") / "inner", folder_ / "link");
  std::ofstream(folder_ / "real" / "m.step", std::ios::binary) << model;
  std::ofstream(folder_ / "twin.step", std::ios::binary) << model;

  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string says;      // the error line, or the output line of a run that wrote it
    std::string temporary{};  // TMPDIR, when not the test's own
  };
  const Case cases[] = {
      {{"--set", "GeometryMode=3", "--output", "link/../out.json"}, 0,
       "output: " + (folder_ / "real" / "out.json").string()},
      // The model's own file, named through the link.
      {{"--model", "real/m.step", "--output", "link/../m.step"}, 1,
       "qxpe-session: the output is the model file real/m.step: give another --output, the model is never "
       "overwritten"},
      // Another file of the model's name, beside it.
      {{"--model", "twin.step", "--set", "GeometryMode=3", "--output", "link/../twin.step"}, 0,
       "output: " + (folder_ / "real" / "twin.step").string()},
      {{"--model", "link/../m.step", "--set", "GeometryMode=3", "--output", "read.json"}, 0,
       "output: " + (folder_ / "read.json").string()},
      {{"--set", "GeometryMode=3", "--output", "session.json"}, 0, "output: " + (folder_ / "session.json").string(),
       "link/../tmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    // Files of the names the paths spell away, which are not to be touched.
    for (const char* name : {"out.json", "m.step"}) std::ofstream(folder_ / name) << "not named";
    const ToolOutcome outcome = tool_.Run(c.arguments, {.temporaryFolder = c.temporary});
    EXPECT_EQ(outcome.status, c.status) << outcome.err;
    const std::string& said = c.status == 0 ? outcome.out : outcome.err;
    EXPECT_NE(said.find(c.says + "\n"), std::string::npos) << said;
    for (const char* name : {"out.json", "m.step"}) EXPECT_EQ(FileText(folder_ / name), "not named") << name;
  }
  EXPECT_EQ(FileText(folder_ / "real" / "m.step"), model);
  EXPECT_EQ(FileText(folder_ / "twin.step"), model);
  EXPECT_TRUE(FileText(folder_ / "real" / "out.json").starts_with("{"));
  EXPECT_TRUE(FileText(folder_ / "real" / "twin.step").starts_with("{"));
  EXPECT_TRUE(NamesIn(folder_ / "real" / "tmp").empty());
  EXPECT_EQ(NamesIn(folder_ / "real"), (std::vector<std::string>{"inner", "m.step", "out.json", "tmp", "twin.step"}));
}

// Paths of the folders that the CAD program's path form can't carry, each
// beside the folder it would name instead: the run is refused before
// anything is read or written, and the output lands on no other file.
TEST_F(SessionToolFilesTest, APathTheCadProgramWouldReadAsAnotherIsRefused) {
  const std::string model = FileText(DataFile("brep-hollow.step"));
  const std::string replacement = "\xEF\xBF\xBD";  // U+FFFD, which stands in for a byte that is not UTF-8
  const fs::path drives = folder_ / "tmp" / ("qx-drives-" + std::to_string(::getuid()));
  for (const fs::path& made : {folder_ / "a" / "b", folder_ / "a\\b" / "sub", folder_ / "\xff", folder_ / replacement,
                               folder_ / "Entw\xfc" "rfe", drives / "c", drives / "C"})
    fs::create_directories(made);
  fs::create_symlink(fs::path("a\\b") / "sub", folder_ / "ok2");
  fs::create_symlink("\xff", folder_ / "ff");
  const fs::path models[] = {folder_ / "a" / "b" / "model.stp", folder_ / "a" / "b" / "m.stp",
                             folder_ / "\xff" / "m.stp", folder_ / replacement / "model.stp",
                             drives / "C" / "model.stp"};
  std::ofstream(folder_ / "a\\b" / "m.stp") << "not a model";

  const std::string backslash = "its folder \"a\\b\" holds a backslash, which the CAD program reads as a folder "
                                "separator: " + folder_.string() + "/a\\b/";
  const std::string notUtf8 = "is not UTF-8 text, which the CAD program's names can't carry: ";
  struct Case {
    std::string working;  // the run's working folder in the test's, when not the test's own
    std::vector<std::string> arguments;
    std::string says;
  };
  const Case cases[] = {
      {"a\\b", {"--model", (folder_ / "a" / "b" / "model.stp").string(), "--output", "model.stp"},
       "the output can't be given to the CAD program: " + backslash + "model.stp"},
      {"", {"--model", "a/b/model.stp", "--output", "ok2/../model.stp"},
       "the output can't be given to the CAD program: " + backslash + "model.stp"},
      {"", {"--model", "ok2/../m.stp", "--output", "read.json"},
       "the model file can't be given to the CAD program: " + backslash + "m.stp"},
      {"\xff", {"--model", (folder_ / replacement / "model.stp").string(), "--output", "model.stp"},
       "the output can't be given to the CAD program: its folder \"\\xFF\" " + notUtf8 + folder_.string() +
           "/\\xFF/model.stp"},
      {"", {"--model", "ff/m.stp", "--output", "read.json"},
       "the model file can't be given to the CAD program: its folder \"\\xFF\" " + notUtf8 + folder_.string() +
           "/\\xFF/m.stp"},
      {"Entw\xfc" "rfe", {},
       "the output can't be given to the CAD program: its folder \"Entw\\xFCrfe\" " + notUtf8 + folder_.string() +
           "/Entw\\xFCrfe/session.json"},
      {"", {"--model", (drives / "C" / "model.stp").string(), "--output", (drives / "c" / "model.stp").string()},
       "the output can't be given to the CAD program: its folder \"c\" in the drive root " + drives.string() +
           " is the drive C: to the CAD program, which is the folder \"C\" there: " + (drives / "c").string() +
           "/model.stp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.working + ": " + ::testing::PrintToString(c.arguments));
    for (const fs::path& file : models) std::ofstream(file, std::ios::binary) << model;
    const ToolOutcome outcome =
        tool_.Run(c.arguments, {.workingFolder = c.working.empty() ? "" : (folder_ / c.working).string()});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "qxpe-session: " + c.says + "\n");
    EXPECT_EQ(outcome.out, "") << "refused before the run";
    for (const fs::path& file : models) EXPECT_TRUE(FileText(file) == model) << file;
  }
  const std::vector<std::string> only = {"m.stp", "model.stp"};
  EXPECT_EQ(NamesIn(folder_ / "a" / "b"), only);
  EXPECT_EQ(NamesIn(folder_ / "a\\b"), (std::vector<std::string>{"m.stp", "sub"}));
  EXPECT_EQ(NamesIn(folder_ / "\xff"), std::vector<std::string>{"m.stp"});
  EXPECT_EQ(NamesIn(folder_ / replacement), std::vector<std::string>{"model.stp"});
  EXPECT_TRUE(NamesIn(folder_ / "Entw\xfc" "rfe").empty());
  EXPECT_TRUE(NamesIn(drives / "c").empty());
  EXPECT_EQ(NamesIn(drives / "C"), std::vector<std::string>{"model.stp"});
  EXPECT_EQ(Left(folder_), (std::vector<std::string>{"Entw\xfc" "rfe", "a", "a\\b", "ff", "ok2", "\xef\xbf\xbd", "\xff"}));
}

// A temporary folder the module can't be given refuses the run before the
// model is read: nothing of the read is said, only the refusal.
TEST_F(SessionToolFilesTest, ATemporaryFolderThatCantServeIsRefusedBeforeTheModelIsRead) {
  // A box without its last face: reading it says so in a warning.
  StepText s;
  StepText::Shared shared;
  std::vector<int> faces = s.CubeFaces({0, 0, 0}, 10, &shared);
  faces.pop_back();
  s.Write((folder_ / "open-box.step").string(), "PLATE", "ADVANCED_BREP_SHAPE_REPRESENTATION",
          {s.Solid("BLOCK", s.Shell(true, faces))});
  const ToolOutcome read = tool_.Run({"--model", "open-box.step", "--set", "TransferSurfaceBodies=1"});
  ASSERT_EQ(read.status, 0) << read.err;
  ASSERT_TRUE(read.err.starts_with("warning: PLATE: BLOCK")) << read.err;

  std::ofstream(folder_ / "file") << "a file";
  fs::create_directories(folder_ / "x\\y");
  const fs::path longest = folder_ / std::string(213 - folder_.string().size(), 't');
  fs::create_directories(longest);
  struct Case {
    fs::path temporary;
    std::string says;
  };
  const Case cases[] = {
      {folder_ / "missing", "the temporary folder " + (folder_ / "missing").string() +
                                " does not exist (set TMPDIR to a folder of yours)"},
      {folder_ / "file", "the temporary folder " + (folder_ / "file").string() + " can't be used: " +
                             (folder_ / "file").string() + " is not a folder (set TMPDIR to a folder of yours)"},
      {folder_ / "x\\y", "the temporary folder can't be given to the CAD program: its folder \"x\\y\" holds a "
                         "backslash, which the CAD program reads as a folder separator: " + (folder_ / "x\\y").string() +
                         " (set TMPDIR to another folder)"},
      {longest, "the temporary folder can't be given to the CAD program: its path of 214 bytes is too long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.temporary);
    const ToolOutcome outcome = tool_.Run({"--model", "open-box.step", "--set", "TransferSurfaceBodies=1"},
                                          {.temporaryFolder = c.temporary.string()});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.err.starts_with("qxpe-session: " + c.says)) << outcome.err;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    EXPECT_EQ(outcome.out, "");
  }
}

// A path the system can't resolve is refused with the system's reason,
// naming the part of the path it concerns.
TEST_F(SessionToolFilesTest, APathThatCantBeUsedIsRefusedForTheSystemsReason) {
  std::ofstream(folder_ / "out.json") << "old";
  std::ofstream(folder_ / "part.step") << "a file";
  fs::create_directories(folder_ / "gone");
  // The test's folder again, through links to it, by a path longer than the
  // system takes.
  fs::create_symlink(".", folder_ / "s");
  std::string far;
  while (far.size() <= PATH_MAX) far += "s/";
  enum class Start { Plain, IntoAPipe, InAFolderRemovedFirst };
  struct Case {
    std::vector<std::string> arguments;
    std::string says;
    Start start = Start::Plain;
  };
  const Case cases[] = {
      {{"--output", "out.json/"}, "cannot write the output out.json/: " + (folder_ / "out.json").string() +
                                      " is not a folder"},
      {{"--model", "part.step/"}, "cannot read the model file part.step/: " + (folder_ / "part.step").string() +
                                      " is not a folder"},
      {{"--output", far + "x.json"}, "cannot write the output " + far + "x.json: File name too long"},
      {{"--output", "/dev/stdout"}, "cannot write the output /dev/stdout: it is a pipe or FIFO, not a regular file",
       Start::IntoAPipe},
      {{}, "cannot write the output session.json: the working folder is gone", Start::InAFolderRemovedFirst},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    ToolOutcome outcome;
    if (c.start == Start::IntoAPipe) {
      int ends[2];
      ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
      const pid_t pid = tool_.Start(c.arguments, {.out = ends[1]});
      ::close(ends[1]);
      outcome = tool_.Wait(pid);
      char piped[256];
      outcome.out = std::string(piped, std::max<ssize_t>(::read(ends[0], piped, sizeof piped), 0));
      ::close(ends[0]);
    } else if (c.start == Start::InAFolderRemovedFirst) {
      // Started stopped, so that its working folder can be removed first.
      std::vector<std::string> arguments = {"-c", "kill -STOP $$; exec \"$0\" \"$@\"", QX_SESSION_TOOL};
      arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
      const pid_t pid = tool_.Start(arguments, {.program = "/bin/sh", .workingFolder = (folder_ / "gone").string()});
      siginfo_t info{};
      ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(pid), &info, WSTOPPED | WNOWAIT), 0);
      fs::remove(folder_ / "gone");
      ::kill(pid, SIGCONT);
      outcome = tool_.Wait(pid);
    } else {
      outcome = tool_.Run(c.arguments);
    }
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "qxpe-session: " + c.says + "\n");
    EXPECT_EQ(outcome.out, "");
  }
  EXPECT_EQ(FileText(folder_ / "out.json"), "old");
  EXPECT_EQ(Left(folder_), (std::vector<std::string>{"out.json", "part.step", "s"}));
}

// An output whose permission bits let no one write it stays as it is,
// whoever runs the tool (root may write any file).
TEST_F(SessionToolFilesTest, AReadOnlyOutputStaysWhoeverRunsTheTool) {
  fs::create_symlink("kept.json", folder_ / "link.json");
  for (const char* output : {"kept.json", "link.json"}) {
    for (const mode_t mode : {0444, 0555, 0000}) {
      SCOPED_TRACE(::testing::Message() << output << " mode " << std::oct << mode);
      std::ofstream(folder_ / "kept.json") << "old";
      ASSERT_EQ(::chmod((folder_ / "kept.json").c_str(), mode), 0);
      const ToolOutcome outcome = tool_.Run({"--set", "GeometryMode=3", "--output", output});
      EXPECT_EQ(outcome.status, 1);
      EXPECT_EQ(outcome.err, "qxpe-session: cannot replace the output " + (folder_ / output).string() +
                                 ": it is read-only (its permission bits let no one write it)\n");
      EXPECT_EQ(outcome.out, "");
      EXPECT_EQ(FileText(folder_ / "kept.json"), "old");
      EXPECT_EQ(Mode(folder_ / "kept.json") & 07777, mode);
      ASSERT_EQ(::chmod((folder_ / "kept.json").c_str(), 0644), 0);
    }
  }
  EXPECT_EQ(Left(folder_), (std::vector<std::string>{"kept.json", "link.json"}));
}

// The files a run that was killed while it wrote its output left behind it
// (SIGKILL can't be caught), and others of the same names, do not stand in
// the way of the next run: the output is still written, and what was left
// is not the run's to touch.
TEST_F(SessionToolFilesTest, WhatAKilledRunLeftDoesNotStandInTheWay) {
  // The largest output of the samples: the longest write.
  const std::vector<std::string> arguments = {"--model", "sample:assembly", "--set", "GeometryMode=1",
                                              "--probe-evaluators", "--output", "out.json"};
  const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  // Bytes written into a file of the scheme: the output being written (the
  // check made before the run makes one too, but writes nothing into it).
  ASSERT_GE(::inotify_add_watch(watch, folder_.c_str(), IN_MODIFY), 0);
  alignas(inotify_event) char events[4096];
  std::vector<std::string> left;
  // A run that finished before the kill reached it is started again.
  for (int attempt = 0; attempt < 20 && left.empty(); ++attempt) {
    // What an earlier run wrote must not set off the kill of this one.
    while (::read(watch, events, sizeof events) > 0) {
    }
    const pid_t pid = tool_.Start(arguments);
    bool writing = false;
    while (!writing) {
      pollfd ready{watch, POLLIN, 0};
      if (::poll(&ready, 1, 60000) != 1) break;
      const ssize_t size = ::read(watch, events, sizeof events);
      for (ssize_t at = 0; at < size;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        if (event->len > 0 && std::string(event->name).starts_with(".out.json.")) writing = true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    ::kill(pid, SIGKILL);
    tool_.Wait(pid);
    for (const std::string& name : Left(folder_))
      if (name.starts_with(".out.json.")) left.push_back(name);
    fs::remove(folder_ / "out.json");
  }
  ::close(watch);
  ASSERT_EQ(left.size(), 1u) << "no run was killed while it wrote its output";
  const std::string killed = FileText(folder_ / left.front());
  // Others of the same scheme, endings of the letters and digits the
  // random ones are made of.
  for (const char* ending : {"aaaaaaaaaa", "0000000000", "ZZZZZZZZZZ", "a1B2c3D4e5"}) {
    left.push_back(".out.json." + std::string(ending));
    std::ofstream(folder_ / left.back()) << "left";
  }

  const ToolOutcome outcome = tool_.Run(arguments);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_TRUE(FileText(folder_ / "out.json").ends_with("}\n")) << "the whole output";
  EXPECT_EQ(FileText(folder_ / left.front()), killed);
  for (std::size_t i = 1; i < left.size(); ++i) EXPECT_EQ(FileText(folder_ / left[i]), "left") << left[i];
  left.push_back("out.json");
  std::sort(left.begin(), left.end());
  EXPECT_EQ(Left(folder_), left);
}

}  // namespace
