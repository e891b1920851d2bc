// The session tool says, after it opened a STEP file and before the
// transfer, what the import repaired, demoted or left out of the file's
// shapes: one "warning:" line each on the error output.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "SessionToolRunner.h"
#include "tests/common/StepText.h"
#include "tests/common/UniqueTempFolder.h"

namespace {

class StepWarningToolTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = MakeUniqueTempFolder("qx-e2e-warning-"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Runs the tool on the model with the settings; its exit status, and its
  // error output in err_.
  int Run(const std::string& model, const std::vector<std::string>& settings) {
    std::vector<std::string> arguments = {"--model", model, "--output", Output()};
    for (const std::string& setting : settings) arguments.insert(arguments.end(), {"--set", setting});
    const ToolOutcome outcome = SessionToolRunner(folder_).Run(arguments);
    err_ = outcome.err;
    return outcome.status;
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
  const nlohmann::json saved = nlohmann::json::parse(FileText(Output()));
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

// A product named in bytes of ISO 8859-1, as older exporters write an
// accented letter, became the part "HOL苏W" (each such byte read as the
// start of a UTF-8 sequence swallowed the bytes after it): it is "HOLéLOW",
// and the tool says how it read the name.
TEST_F(StepWarningToolTest, TheToolNamesAPartInIso8859_1AsTheFileMeantIt) {
  StepText s;
  StepText::Shared shared;
  const int solid = s.Solid("BLOCK", s.Shell(true, s.CubeFaces({0, 0, 0}, 10, &shared)));
  const std::string model = (folder_ / "latin1.step").string();
  s.Write(model, "HOL\xE9LOW", "ADVANCED_BREP_SHAPE_REPRESENTATION", {solid});

  ASSERT_EQ(Run(model, {}), 0) << err_;
  EXPECT_EQ(err_, "warning: #3 PRODUCT holds a text in bytes that are not UTF-8 ('HOL\\xE9LOW'); it was read as "
                  "ISO 8859-1\n");
  const nlohmann::json saved = nlohmann::json::parse(FileText(Output()));
  EXPECT_EQ(saved["parts"][0]["children"][0]["name"], "HOL\u00E9LOW");
}

// A style the reader cannot read whole refused the file; no shape reaches
// it, so the tool says it was left out and transfers the part.
TEST_F(StepWarningToolTest, TheToolSaysWhatTheReaderLeftOutOfTheFile) {
  StepText s;
  StepText::Shared shared;
  const int solid = s.Solid("BLOCK", s.Shell(true, s.CubeFaces({0, 0, 0}, 10, &shared)));
  const int marker = s.Add("PRE_DEFINED_POINT_MARKER_SYMBOL('asterisk')");
  const int style = s.Add("POINT_STYLE(''," + StepText::Ref(marker) + ",POSITIVE_LENGTH_MEASURE(1.),$)");
  const int assignment = s.Add("PRESENTATION_STYLE_ASSIGNMENT((" + StepText::Ref(style) + "))");
  s.Add("STYLED_ITEM('',(" + StepText::Ref(assignment) + ")," + StepText::Ref(solid) + ")");
  const std::string model = (folder_ / "styled.step").string();
  s.Write(model, "PLATE", "ADVANCED_BREP_SHAPE_REPRESENTATION", {solid});

  ASSERT_EQ(Run(model, {}), 0) << err_;
  EXPECT_EQ(err_, "warning: " + StepText::Ref(style) +
                      " POINT_STYLE, a style, left out: Parameter n0.2 (marker) : Entity has illegal type\n");
  const nlohmann::json saved = nlohmann::json::parse(FileText(Output()));
  EXPECT_EQ(saved["parts"][0]["children"][0]["bodies"][0]["faces"].size(), 6u);
}

}  // namespace
