// The session tool says, after it opened a STEP file and before the
// transfer, what the import repaired, demoted or left out of the file's
// shapes: one "warning:" line each on the error output.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/StepText.h"
#include "tests/common/UniqueTempFolder.h"

namespace {

std::string Contents(const std::filesystem::path& path) {
  std::stringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

class StepWarningToolTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = MakeUniqueTempFolder("qx-e2e-warning-"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Runs the tool on the model with the settings; its exit status, and its
  // error output in err_.
  int Run(const std::string& model, const std::vector<std::string>& settings) {
    std::vector<std::string> arguments = {QX_SESSION_TOOL, "--model", model, "--output", Output()};
    for (const std::string& setting : settings) arguments.insert(arguments.end(), {"--set", setting});
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const std::string err = (folder_ / "stderr").string(), out = (folder_ / "stdout").string();
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
      ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    err_ = Contents(err);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Output() const { return (folder_ / "session.json").string(); }

  std::filesystem::path folder_;
  std::string err_;
};

TEST_F(StepWarningToolTest, TheToolSaysWhatTheImportMadeOfABrokenSolid) {
  // A cube that lacks its last face: the import sends its five faces as a
  // quilt, never as a solid.
  StepText s;
  StepText::Shared shared;
  std::vector<int> faces = s.CubeFaces({0, 0, 0}, 10, &shared);
  faces.pop_back();
  const int solid = s.Solid("BLOCK", s.Shell(true, faces));
  const std::string model = (folder_ / "open-box.step").string();
  s.Write(model, "PLATE", "ADVANCED_BREP_SHAPE_REPRESENTATION", {solid});

  ASSERT_EQ(Run(model, {"TransferSurfaceBodies=1"}), 0) << err_;
  EXPECT_EQ(err_, "warning: PLATE: BLOCK (MANIFOLD_SOLID_BREP " + StepText::Ref(solid) +
                      ") is not closed: it becomes a quilt of its faces\n");
  const nlohmann::json saved = nlohmann::json::parse(Contents(Output()));
  const nlohmann::json& bodies = saved["parts"][0]["children"][0]["bodies"];
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0]["kind"], 16) << "a sheet";
  EXPECT_EQ(bodies[0]["faces"].size(), 5u);

  // Solids only: nothing is left to send, and the run fails after the
  // warning said why.
  EXPECT_EQ(Run(model, {"TransferSurfaceBodies=0"}), 1);
  EXPECT_EQ(err_.rfind("warning: PLATE: BLOCK (MANIFOLD_SOLID_BREP", 0), 0u) << err_;
  EXPECT_NE(err_.find("no body was transferred: the settings leave out every kind of body the model holds: sheets"),
            std::string::npos)
      << err_;
  EXPECT_NE(err_.find("--set TransferSurfaceBodies=1 sends them"), std::string::npos) << err_;
}

}  // namespace
