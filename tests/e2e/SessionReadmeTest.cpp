// The README's session commands run as written, through scripts/session,
// against the built tool; and what the tool's reference (docs/) says of its
// settings is what the tool says.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SessionToolRunner.h"
#include "tests/common/StepText.h"
#include "tests/common/UniqueTempFolder.h"
#include "tools/session/SessionHelp.h"
#include "tools/session/SettingRules.h"

namespace {

std::filesystem::path SourceFolder() {
  const char* data = std::getenv("QX_TEST_DATA");
  return data ? std::filesystem::path(data).parent_path().parent_path() : std::filesystem::path();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every command of the README's code blocks that runs scripts/session, its
// continued lines joined.
std::vector<std::string> SessionCommands(const std::string& readme) {
  std::vector<std::string> commands;
  std::string command;
  for (const std::string& line : Lines(readme)) {
    const std::size_t start = line.find_first_not_of(' ');
    if (command.empty() && (start < 4 || start == std::string::npos ||
                            !line.substr(start).starts_with("scripts/session")))
      continue;
    command += line.substr(command.empty() ? start : line.find_first_not_of(' '));
    if (!command.ends_with("\\")) {
      commands.push_back(command);
      command.clear();
    } else {
      command.pop_back();  // as the shell joins the lines
    }
  }
  return commands;
}

// "sh -c" text of the command with scripts/session at its place in the
// sources, run with the built tool, and FILE.step replaced by the file.
std::string AsRun(std::string command, const std::string& stepFile) {
  command.replace(0, std::string("scripts/session").size(),
                  "QX_SESSION_TOOL='" + std::string(QX_SESSION_TOOL) + "' '" +
                      (SourceFolder() / "scripts" / "session").string() + "'");
  for (std::size_t at = command.find("FILE.step"); at != std::string::npos; at = command.find("FILE.step", at))
    command.replace(at, 9, stepFile);
  return command;
}

class SessionReadmeTest : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_ = MakeUniqueTempFolder("qx-e2e-readme-");
  SessionToolRunner tool_{folder_};
};

TEST_F(SessionReadmeTest, EverySessionCommandOfTheReadmeRuns) {
  const std::string readme = FileText(SourceFolder() / "README.md");
  const std::vector<std::string> commands = SessionCommands(readme);
  ASSERT_GE(commands.size(), 5u) << "the README shows the main job and its variants";
  ASSERT_EQ(commands.front(), "scripts/session");
  // A cube in place of FILE.step.
  StepText step;
  StepText::Shared shared;
  const std::vector<int> faces = step.CubeFaces({0, 0, 0}, 10, &shared);
  step.Write((folder_ / "part.step").string(), "cube", "ADVANCED_BREP_SHAPE_REPRESENTATION",
             {step.Solid("cube", step.Shell(true, faces))});
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    ASSERT_EQ(command.find('\''), std::string::npos);
    std::filesystem::remove_all(folder_ / "out");
    const ToolOutcome outcome = tool_.Run({"-c", AsRun(command, "part.step")}, {.program = "/bin/sh"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("/out/session.json\n"), std::string::npos) << outcome.out;
    EXPECT_TRUE(std::filesystem::is_regular_file(folder_ / "out" / "session.json"));
  }
}

// The script's output is out/session.json unless the line names another, as
// the tool reads the line; out/ is made for a run, also one that fails, and
// never for the help or a mistake on the command line.
TEST_F(SessionReadmeTest, TheScriptsOutputIsOutSessionJsonUnlessTheLineNamesAnother) {
  using Arguments = std::vector<std::string>;
  const auto run = [&](const Arguments& arguments) {
    std::filesystem::remove_all(folder_ / "out");
    std::filesystem::remove(folder_ / "x.json");
    Arguments line = {"-c",
                      "QX_SESSION_TOOL='" + std::string(QX_SESSION_TOOL) + "' exec '" +
                          (SourceFolder() / "scripts" / "session").string() + "' \"$@\"",
                      "session"};
    line.insert(line.end(), arguments.begin(), arguments.end());
    return tool_.Run(line, {.program = "/bin/sh"});
  };
  struct Case {
    Arguments given;
    int status;
    std::string output;  // the file written, "" for none
    bool outMade;
  };
  const Case cases[] = {
      {{}, 0, "out/session.json", true},
      {{"--output", "x.json"}, 0, "x.json", false},
      {{"--timings", "--output", "x.json"}, 0, "x.json", false},
      // The value of another option names no output; a run that fails had
      // its folder made all the same.
      {{"--doc", "--output"}, 1, "", true},
      {{"--model", "missing.step"}, 1, "", true},
      {{"--set", "GeometryMode=3", "--help"}, 0, "", false},
      {{"--model", "--help", "--output", "x.json"}, 0, "", false},
      // After "--", or as the value of an option followed by "--", it is a
      // mistake on the command line.
      {{"--", "--output", "x.json"}, 2, "", false},
      {{"--set", "--", "--output"}, 2, "", false},
      {{"--frob"}, 2, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.given));
    const ToolOutcome outcome = run(c.given);
    EXPECT_EQ(outcome.status, c.status) << outcome.err;
    EXPECT_EQ(std::filesystem::is_regular_file(folder_ / "out" / "session.json"), c.output == "out/session.json");
    EXPECT_EQ(std::filesystem::is_regular_file(folder_ / "x.json"), c.output == "x.json");
    EXPECT_EQ(std::filesystem::exists(folder_ / "out"), c.outMade);
    if (!c.output.empty()) {
      EXPECT_NE(outcome.out.find("/" + c.output + "\n"), std::string::npos) << outcome.out;
    }
  }
}

// The tool makes one level of its default output's folder, as mkdir does,
// and says why it could not.
TEST_F(SessionReadmeTest, TheToolMakesOneLevelOfItsDefaultOutputsFolder) {
  const auto run = [&](const std::string& defaultOutput) {
    return tool_.Run({"-c", "QX_SESSION_DEFAULT_OUTPUT='" + defaultOutput + "' exec \"$0\"", QX_SESSION_TOOL},
                     {.program = "/bin/sh"});
  };
  ToolOutcome outcome = run("deep/er/session.json");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "qxpe-session: cannot make the output's folder deep/er: No such file or directory\n");
  EXPECT_FALSE(std::filesystem::exists(folder_ / "deep"));
  std::filesystem::create_directory(folder_ / "deep");
  outcome = run("deep/er/session.json");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_TRUE(std::filesystem::is_regular_file(folder_ / "deep" / "er" / "session.json"));
  // A default without a folder is written where the tool runs.
  outcome = run("plain.json");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_TRUE(std::filesystem::is_regular_file(folder_ / "plain.json"));
}

std::string Spaced(const std::string& text) {
  std::string single;
  for (const char c : text) {
    const char space = c == '\n' ? ' ' : c;
    if (space != ' ' || (!single.empty() && single.back() != ' ')) single += space;
  }
  return single;
}

// The session tool's reference lists what each MixedBodyChoice keeps as the
// help does, from the module's own choice of kinds.
TEST(SessionReadme, SaysWhatEachMixedBodyChoiceKeepsAsTheHelpDoes) {
  const std::string reference = Spaced(FileText(SourceFolder() / "docs" / "session-tool.md"));
  const std::string choices = session::MixedBodyChoices();
  EXPECT_NE(reference.find(Spaced(choices)), std::string::npos) << choices;
  EXPECT_NE(Spaced(session::SettingsHelp()).find(Spaced(choices)), std::string::npos) << session::SettingsHelp();
}

// A heading's anchor as the Markdown renderer makes it: lower case, spaces to
// hyphens, every other character but letters, digits, "-" and "_" left out.
std::string Anchor(const std::string& heading) {
  std::string anchor;
  for (const char c : heading) {
    if (c == ' ')
      anchor += '-';
    else if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')
      anchor += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return anchor;
}

std::set<std::string> Anchors(const std::filesystem::path& file) {
  std::set<std::string> anchors;
  for (const std::string& line : Lines(FileText(file))) {
    const std::size_t text = line.find_first_not_of('#');
    if (text > 0 && text != std::string::npos && line[text] == ' ') anchors.insert(Anchor(line.substr(text + 1)));
  }
  return anchors;
}

// Every relative link of the README and the reference leads to a file or
// folder that exists, and to a heading that file has.
TEST(SessionReadme, EveryLinkLeadsToWhatItNames) {
  std::vector<std::filesystem::path> pages = {SourceFolder() / "README.md"};
  for (const auto& entry : std::filesystem::directory_iterator(SourceFolder() / "docs"))
    if (entry.path().extension() == ".md") pages.push_back(entry.path());
  ASSERT_GT(pages.size(), 1u) << "the reference is in docs/";
  const std::regex link(R"(\]\(([^)\s]+)\))");
  for (const std::filesystem::path& page : pages) {
    const std::string text = FileText(page);
    for (std::sregex_iterator at(text.begin(), text.end(), link), end; at != end; ++at) {
      const std::string target = (*at)[1];
      if (target.find("://") != std::string::npos) continue;
      SCOPED_TRACE(page.filename().string() + ": " + target);
      const std::size_t hash = target.find('#');
      const std::filesystem::path file =
          hash == 0 ? page : page.parent_path() / target.substr(0, hash);
      ASSERT_TRUE(std::filesystem::exists(file));
      if (hash != std::string::npos) {
        EXPECT_TRUE(Anchors(file).contains(target.substr(hash + 1)));
      }
    }
  }
}

}  // namespace
