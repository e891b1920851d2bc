// The user's files as the session tool treats them, run as its users run
// it: the model is never overwritten, an output is only ever a regular file
// (a link to one is followed), replaced whole with its rights kept, and a
// save that fails says which file and why.
#include <gtest/gtest.h>

#include <signal.h>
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

  fs::path folder_ = MakeUniqueTempFolder("qx-e2e-files-");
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
      {"fifo.json", "it is a FIFO, not a regular file", S_IFIFO},
      {"to-fifo.json", "it is a FIFO, not a regular file", S_IFLNK},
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

// What a run that was killed (SIGKILL can't be caught) left beside its
// output does not stand in the way of a later run, whatever process id
// that run has: the output is still written, and the leftovers are not
// the run's to remove.
TEST_F(SessionToolFilesTest, WhatAKilledRunLeftDoesNotStandInTheWay) {
  // The run is started stopped, so that the names a run of its process id
  // would have left can be made first; it then goes on as the tool.
  const pid_t pid = tool_.Start({"-c", "kill -STOP $$; exec \"$0\" \"$@\"", QX_SESSION_TOOL, "--set",
                                 "GeometryMode=3", "--output", "out.json"},
                                {.program = "/bin/sh"});
  siginfo_t info{};
  ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(pid), &info, WSTOPPED | WNOWAIT), 0);
  ASSERT_EQ(info.si_code, CLD_STOPPED);
  std::vector<std::string> left;
  for (int n = 0; n < 300; ++n) left.push_back(".out.json." + std::to_string(pid) + "." + std::to_string(n));
  for (const std::string& name : left) std::ofstream(folder_ / name) << "left";
  ::kill(pid, SIGCONT);
  const ToolOutcome outcome = tool_.Wait(pid);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_TRUE(FileText(folder_ / "out.json").starts_with("{"));
  left.push_back("out.json");
  std::sort(left.begin(), left.end());
  EXPECT_EQ(Left(folder_), left);
}

}  // namespace
