// Where the host's output goes, judged once: the folder held and the file's
// name in it, links followed when judged and never again; a standard stream
// of the process by its descriptor; what no save can write by, refused.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "sim/host/FileReplacement.h"
#include "sim/host/OutputTarget.h"
#include "tests/common/UniqueTempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string Text(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class OutputTargetTest : public ::testing::Test {
 protected:
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_ = fs::canonical(MakeUniqueTempFolder("qx-output-target-"));
};

// The save goes to the folder judged, by the file's name there: a folder
// moved away and another made under its path, and the link the output was
// named by pointed elsewhere, change nothing.
TEST_F(OutputTargetTest, TheSaveGoesToTheFolderJudgedWhateverItsPathNamesLater) {
  fs::create_directories(folder_ / "a");
  fs::create_directories(folder_ / "elsewhere");
  std::ofstream(folder_ / "a" / "x.json") << "old";
  fs::create_symlink(fs::path("a") / "x.json", folder_ / "out.json");
  simhost::JudgedTarget judged = simhost::JudgeTarget((folder_ / "out.json").string());
  ASSERT_TRUE(judged.target) << judged.problem;
  EXPECT_EQ(judged.target->Name(), "x.json");

  fs::rename(folder_ / "a", folder_ / "moved");
  fs::create_directories(folder_ / "a");
  fs::remove(folder_ / "out.json");
  fs::create_symlink(fs::path("elsewhere") / "y.json", folder_ / "out.json");
  EXPECT_EQ(judged.target->FolderPath(), (folder_ / "moved").string());
  EXPECT_EQ(simhost::WriteOutput(*judged.target, "new"), "");
  EXPECT_EQ(Text(folder_ / "moved" / "x.json"), "new");
  EXPECT_TRUE(fs::is_empty(folder_ / "a"));
  EXPECT_TRUE(fs::is_empty(folder_ / "elsewhere"));
}

// What a path names as a target, links followed as the system follows them.
TEST_F(OutputTargetTest, APathIsJudgedAsTheSystemFollowsIt) {
  fs::create_directories(folder_ / "a");
  fs::create_directories(folder_ / "b");
  std::ofstream(folder_ / "b" / "x.json") << "x";
  // A link's relative text is taken from the link's own folder.
  fs::create_symlink(fs::path("..") / "b" / "x.json", folder_ / "a" / "link.json");
  fs::create_symlink("loop.json", folder_ / "loop.json");
  fs::create_symlink("gone.json", folder_ / "dangling.json");
  // Another process's descriptor of a pipe: its link has no path to follow.
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    ::pause();
    ::_exit(0);
  }
  const std::string pipe = "/proc/" + std::to_string(holder) + "/fd/" + std::to_string(ends[0]);

  struct Case {
    std::string path;
    std::string folder;  // the held folder, for a file
    std::string name;    // the name there, for a file
    int stream = -1;     // the descriptor, for a stream
    std::string problem{};
  };
  const Case cases[] = {
      {(folder_ / "a" / "link.json").string(), (folder_ / "b").string(), "x.json"},
      {(folder_ / "a" / "new.json").string(), (folder_ / "a").string(), "new.json"},
      {"/dev/stdout", "", "", 1},
      {"/dev/fd/2", "", "", 2},
      {"/proc/self/fd/0", "", "", 0},
      {"/proc/thread-self/fd/1", "", "", 1},
      {(folder_ / "loop.json").string(), "", "", -1,
       "it is a link that can't be followed: Too many levels of symbolic links"},
      {(folder_ / "dangling.json").string(), "", "", -1, "it is a link to a file that does not exist"},
      {(folder_ / "a").string() + "/", "", "", -1, "it is a folder"},
      {pipe, "", "", -1, "it is a pipe or FIFO, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const simhost::JudgedTarget judged = simhost::JudgeTarget(c.path);
    EXPECT_EQ(judged.problem, c.problem);
    if (!c.problem.empty()) {
      EXPECT_FALSE(judged.target);
      continue;
    }
    ASSERT_TRUE(judged.target);
    EXPECT_EQ(judged.target->IsStream() ? judged.target->Stream() : -1, c.stream);
    EXPECT_EQ(judged.target->FolderPath(), c.folder);
    EXPECT_EQ(judged.target->Name(), c.name);
  }
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  ::close(ends[0]);
  ::close(ends[1]);
}

}  // namespace
