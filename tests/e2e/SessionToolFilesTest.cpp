// The user's files as the session tool treats them, run as its users run
// it: the model is never overwritten, an output is only ever a regular file
// (a link to one is followed), replaced whole with its rights kept, and a
// save that fails says which file and why.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <limits.h>
#include <linux/fs.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "FolderWatch.h"
#include "LoftedPart.h"
#include "PartSession.h"
#include "SessionToolRunner.h"
#include "tests/common/StepText.h"
#include "tests/common/UniqueTempFolder.h"

namespace {

namespace fs = std::filesystem;

// Sets or clears an attribute of a file or folder (FS_APPEND_FL,
// FS_IMMUTABLE_FL) as chattr does; false where that can't be done.
bool SetAttribute(const fs::path& path, int attribute, bool on) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? flags | attribute : flags & ~attribute;
  done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return done;
}

class SessionToolFilesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Nothing a test made append-only or immutable stands in the way.
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder_, error))
      if (!entry.is_symlink()) SetAttribute(entry.path(), FS_APPEND_FL | FS_IMMUTABLE_FL, false);
    fs::remove_all(folder_);
  }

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

  // A backslash the line repeats is shown as \\.
  const std::string backslash = "its folder \"a\\\\b\" holds a backslash, which the CAD program reads as a folder "
                                "separator: " + folder_.string() + "/a\\\\b/";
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
      {folder_ / "x\\y", "the temporary folder can't be given to the CAD program: its folder \"x\\\\y\" holds a "
                         "backslash, which the CAD program reads as a folder separator: " + (folder_ / "x\\\\y").string() +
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
  // A working folder whose path is longer than a path may be, made (and
  // entered) one name at a time.
  const std::string level(200, 'd');
  constexpr int kLevels = 22;
  fs::create_directories(folder_ / "deep");
  std::vector<int> deep = {::open((folder_ / "deep").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  // The run enters it by one name at a time, each by a program of its own.
  std::vector<std::string> enter;
  for (int i = 0; i < kLevels; ++i) {
    ASSERT_EQ(::mkdirat(deep.back(), level.c_str(), 0755), 0);
    deep.push_back(::openat(deep.back(), level.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    enter.insert(enter.end(), {"/usr/bin/env", "--chdir", level});
  }
  const std::size_t deepLength = (folder_ / "deep").string().size() + kLevels * (level.size() + 1);
  enum class Start { Plain, InAFolderRemovedFirst, InAFolderTooLong };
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
      {{}, "cannot write the output session.json: the working folder is gone", Start::InAFolderRemovedFirst},
      // The name given is short: the working folder is what is too long.
      {{}, "cannot write the output session.json: File name too long: the working folder's path, of " +
               std::to_string(deepLength) + " bytes, is longer than a path may be (4095 bytes)",
       Start::InAFolderTooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    ToolOutcome outcome;
    if (c.start == Start::InAFolderRemovedFirst) {
      // Started stopped, so that its working folder can be removed first.
      std::vector<std::string> arguments = {"-c", "kill -STOP $$; exec \"$0\" \"$@\"", QX_SESSION_TOOL};
      arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
      const pid_t pid = tool_.Start(arguments, {.program = "/bin/sh", .workingFolder = (folder_ / "gone").string()});
      siginfo_t info{};
      ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(pid), &info, WSTOPPED | WNOWAIT), 0);
      fs::remove(folder_ / "gone");
      ::kill(pid, SIGCONT);
      outcome = tool_.Wait(pid);
    } else if (c.start == Start::InAFolderTooLong) {
      std::vector<std::string> arguments(enter.begin() + 1, enter.end());
      arguments.push_back(QX_SESSION_TOOL);
      arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
      outcome = tool_.Run(arguments, {.program = enter.front(), .workingFolder = (folder_ / "deep").string()});
    } else {
      outcome = tool_.Run(c.arguments);
    }
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "qxpe-session: " + c.says + "\n");
    EXPECT_EQ(outcome.out, "");
  }
  for (int i = kLevels; i > 0; --i) {
    ::close(deep[i]);
    EXPECT_EQ(::unlinkat(deep[i - 1], level.c_str(), AT_REMOVEDIR), 0);
  }
  ::close(deep[0]);
  fs::remove(folder_ / "deep");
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

// An output that names one of the tool's standard streams is written
// through that stream where it stands, as Unix tools write `-o /dev/stdout`:
// appended where the shell appends, into a pipe, never replaced by a
// rename (which would take the shell's file away from it). The progress and
// the summary then go to the standard error.
TEST_F(SessionToolFilesTest, AnOutputOfAStandardStreamIsWrittenThroughIt) {
  struct Case {
    std::string output;
    int stream;
  };
  const Case cases[] = {
      {"/dev/stdout", 1}, {"/dev/fd/1", 1}, {"/proc/self/fd/1", 1}, {"/dev/stderr", 2}, {"/dev/fd/2", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    std::ofstream(folder_ / "build.log") << "earlier\n";
    const int log = ::open((folder_ / "build.log").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(log, 0);
    const ToolOutcome outcome = tool_.Run({"--set", "GeometryMode=3", "--output", c.output},
                                          c.stream == 1 ? ToolStart{.out = log} : ToolStart{.err = log});
    ::close(log);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    const std::string written = FileText(folder_ / "build.log");
    ASSERT_TRUE(written.starts_with("earlier\n{")) << written.substr(0, 100);
    EXPECT_TRUE(nlohmann::json::accept(written.substr(8))) << "the whole host model, and nothing else";
    const std::string& report = c.stream == 1 ? outcome.err : outcome.out;
    EXPECT_NE(report.find(std::string("output: the standard ") + (c.stream == 1 ? "output" : "error") + "\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("progress "), std::string::npos) << report;
    EXPECT_EQ(Left(folder_), std::vector<std::string>{"build.log"});
  }

  // Into a pipe.
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  const pid_t pid = tool_.Start({"--output", "/dev/stdout"}, {.out = ends[1]});
  ::close(ends[1]);
  std::string piped;
  char buffer[65536];
  for (ssize_t size; (size = ::read(ends[0], buffer, sizeof buffer)) > 0;) piped.append(buffer, size);
  ::close(ends[0]);
  EXPECT_EQ(tool_.Wait(pid).status, 0);
  EXPECT_TRUE(nlohmann::json::accept(piped)) << piped.substr(0, 100);
}

// A descriptor that is no standard output, or one that was closed when the
// tool started, or the model's file, is refused as the output; nothing is
// written.
TEST_F(SessionToolFilesTest, AStandardStreamThatCantTakeTheOutputIsRefused) {
  const std::string model = FileText(DataFile("brep-hollow.step"));
  std::ofstream(folder_ / "m.step", std::ios::binary) << model;
  const int onModel = ::open((folder_ / "m.step").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(onModel, 0);
  struct Case {
    std::vector<std::string> arguments;
    ToolStart start;
    std::string says;  // the end of the one line said
  };
  const Case cases[] = {
      {{"--output", "/dev/stdin"}, {}, "cannot write the output /dev/stdin: it is the standard input"},
      {{"--output", "/dev/fd/7"}, {},
       "/fd/7: it names the tool's descriptor 7, no standard output (the output may be a file, /dev/stdout or "
       "/dev/stderr)"},
      {{"--output", "/dev/stdout"}, {.closed = {1}},
       "cannot write the output /dev/stdout: the standard output was closed when the tool started"},
      {{"--model", "m.step", "--output", "/dev/stdout"}, {.out = onModel},
       "the output is the model file m.step: give another --output, the model is never overwritten"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const ToolOutcome outcome = tool_.Run(c.arguments, c.start);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.err.starts_with("qxpe-session: ") && outcome.err.ends_with(c.says + "\n")) << outcome.err;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    EXPECT_EQ(outcome.out, "");
  }
  ::close(onModel);
  EXPECT_TRUE(FileText(folder_ / "m.step") == model) << "the model was written";
}

// The output is judged once, and the save goes where it was judged (its
// folder held open, the file by its name there): a link switched during the
// run, between another file and the model, changes nothing of where the
// save goes, and the model is never written.
TEST_F(SessionToolFilesTest, AnOutputLinkSwitchedDuringTheRunNeverLeadsTheSaveToTheModel) {
  // A model whose read and transfer take some seconds.
  WriteLoftedPart((folder_ / "part.step").string(), 32);
  const std::string model = FileText(folder_ / "part.step");
  const fs::path race = folder_ / "race.json";
  const fs::path other = folder_ / "other.json";
  // Points race.json at the target in one step (a link made beside it and
  // renamed over it).
  const auto point = [&](const char* target) {
    std::error_code error;
    fs::remove(folder_ / "race.new", error);
    fs::create_symlink(target, folder_ / "race.new", error);
    fs::rename(folder_ / "race.new", race, error);
  };
  const std::vector<std::string> arguments = {"--model", "part.step", "--output", "race.json"};

  // Switched to the model once the check has judged other.json: its file
  // made beside other.json and removed again marks the moment, long before
  // the save.
  std::ofstream(other) << "other";
  point("other.json");
  {
    FolderWatch removed(folder_, IN_DELETE);
    const pid_t pid = tool_.Start(arguments);
    ASSERT_FALSE(removed.WaitFor(".other.json.", pid).empty()) << "the check made no file beside other.json";
    point("part.step");
    const ToolOutcome outcome = tool_.Wait(pid);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("output: " + race.string() + "\n"), std::string::npos) << outcome.out;
    EXPECT_TRUE(FileText(other).starts_with("{")) << "the save went to the file judged";
    EXPECT_TRUE(FileText(folder_ / "part.step") == model) << "the model was written";
    EXPECT_EQ(fs::read_symlink(race), "part.step");
  }

  // Switched back and forth for the whole run: judged as other.json, the
  // run writes that; judged as the model, it is refused.
  std::ofstream(other) << "other";
  std::atomic<bool> ended = false;
  std::thread switcher([&] {
    for (int i = 0; !ended; ++i) point(i % 2 == 0 ? "part.step" : "other.json");
  });
  const ToolOutcome outcome = tool_.Run(arguments);
  ended = true;
  switcher.join();
  EXPECT_TRUE(FileText(folder_ / "part.step") == model) << "the model was written";
  if (outcome.status == 0) {
    EXPECT_TRUE(FileText(other).starts_with("{"));
  } else {
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err,
              "qxpe-session: the output is the model file part.step: give another --output, the model is never "
              "overwritten\n");
    EXPECT_EQ(FileText(other), "other");
  }
  EXPECT_EQ(Left(folder_), (std::vector<std::string>{"other.json", "part.step", "race.json"}));
}

// What the save does (a new file made in the output's folder and renamed
// over the output) is tried, or foretold from what the system keeps of the
// file and its folder, before the model is read: an output the save could
// not replace is refused then, with the system's reason and its cause,
// never after the whole transfer. The user's folder is said where it is
// the cause.
TEST_F(SessionToolFilesTest, AnOutputTheSaveCantReplaceIsRefusedBeforeTheModelIsRead) {
  std::ofstream(folder_ / "m.step", std::ios::binary) << FileText(DataFile("brep-hollow.step"));
  // Another user may reach the model and make the session's folder.
  fs::permissions(folder_, fs::perms(0755));
  fs::permissions(tool_.Temporary(), fs::perms(01777));
  constexpr uid_t kOther = 65534;  // nobody
  const bool root = ::geteuid() == 0;
  const bool asOther = root && ::access("/usr/bin/setpriv", X_OK) == 0;
  const bool mounts = root && std::system("unshare --mount --propagation private true 2>/dev/null") == 0;

  enum class As { ThisUser, AnotherUser, InAMountOfItsOwn };
  struct Case {
    std::string name;
    // Makes the case in its folder, which holds out.json; false when the
    // system can't make it.
    std::function<bool(const fs::path&)> make;
    As as;
    // The line said for the case's folder; empty: the output is replaced.
    std::function<std::string(const fs::path&)> says;
  };
  const auto attribute = [](int flag, bool ofFolder) {
    return [flag, ofFolder](const fs::path& at) { return SetAttribute(ofFolder ? at : at / "out.json", flag, true); };
  };
  const auto sticky = [](bool othersFile) {
    return [othersFile](const fs::path& at) {
      fs::permissions(at, fs::perms(01777));
      return !othersFile || ::chown((at / "out.json").c_str(), kOther, kOther) == 0;
    };
  };
  // "cannot replace the output FOLDER/out.json: " and why, FOLDER standing
  // for the case's folder in `why` too.
  const auto says = [](const std::string& verb, const std::string& why) {
    return [verb, why](const fs::path& at) {
      std::string line = "cannot " + verb + " the output " + (at / "out.json").string() + ": " + why;
      if (const std::size_t folder = line.find("FOLDER"); folder != std::string::npos)
        line.replace(folder, 6, at.string());
      return line;
    };
  };
  const Case cases[] = {
      {"an append-only file", attribute(FS_APPEND_FL, false), As::ThisUser,
       says("replace", "Operation not permitted (it is append-only)")},
      {"an immutable file", attribute(FS_IMMUTABLE_FL, false), As::ThisUser,
       says("replace", "Operation not permitted (it is immutable)")},
      {"an append-only folder", attribute(FS_APPEND_FL, true), As::ThisUser,
       says("write", "Operation not permitted (its folder FOLDER is append-only: no file in it can be renamed)")},
      {"another user's file in a sticky folder", sticky(false), As::AnotherUser,
       says("replace", "Operation not permitted (its folder FOLDER is sticky, and the file is another user's)")},
      {"a folder the user may not write", [](const fs::path&) { return true; }, As::AnotherUser,
       says("write", "no file can be made in its folder FOLDER: Permission denied")},
      {"a mount point", [](const fs::path& at) { return !!(std::ofstream(at / "mounted.json") << "mounted"); },
       As::InAMountOfItsOwn, says("replace", "Device or resource busy (it is a mount point)")},
      // Root may replace another user's file in a sticky folder.
      {"another user's file in a sticky folder, replaced by root", sticky(true), As::ThisUser,
       [](const fs::path&) { return std::string(); }},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path at = folder_ / ("case" + std::to_string(++index));
    fs::create_directories(at);
    std::ofstream(at / "out.json") << "old";
    fs::permissions(at / "out.json", fs::perms(0666));
    if ((c.as == As::AnotherUser && !asOther) || (c.as == As::InAMountOfItsOwn && !mounts) || !c.make(at)) {
      std::cout << "[  SKIPPED ] " << c.name << ": the system can't make the case here (as "
                << (root ? "root" : "a user") << ")\n";
      continue;
    }
    std::vector<std::string> arguments = {"--model", "m.step", "--output", (at / "out.json").string()};
    ToolOutcome outcome;
    if (c.as == As::ThisUser) {
      outcome = tool_.Run(arguments);
    } else if (c.as == As::AnotherUser) {
      std::vector<std::string> switched = {"--reuid=" + std::to_string(kOther), "--regid=" + std::to_string(kOther),
                                           "--clear-groups", "--", QX_SESSION_TOOL};
      switched.insert(switched.end(), arguments.begin(), arguments.end());
      outcome = tool_.Run(switched, {.program = "/usr/bin/setpriv"});
    } else {
      std::vector<std::string> mounted = {"--mount", "--propagation", "private", "--", "/bin/sh", "-c",
                                          "mount --bind \"$1\" \"$2\" && shift 2 && exec \"$0\" \"$@\"",
                                          QX_SESSION_TOOL, (at / "mounted.json").string(), (at / "out.json").string()};
      mounted.insert(mounted.end(), arguments.begin(), arguments.end());
      outcome = tool_.Run(mounted, {.program = "/usr/bin/unshare"});
    }
    const std::string line = c.says(at);
    if (line.empty()) {
      EXPECT_EQ(outcome.status, 0) << outcome.err;
      EXPECT_TRUE(FileText(at / "out.json").starts_with("{"));
      continue;
    }
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "qxpe-session: " + line + "\n");
    EXPECT_EQ(outcome.out, "") << "refused before the model is read";
    EXPECT_EQ(FileText(at / "out.json"), "old");
    std::vector<std::string> left = {"out.json"};
    if (c.as == As::InAMountOfItsOwn) left.insert(left.begin(), "mounted.json");
    EXPECT_EQ(NamesIn(at), left) << "the check leaves nothing behind";
  }
}

}  // namespace
