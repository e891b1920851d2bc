// The session tool's refresh end to end: a first transfer of the sample, the
// host's stored streams handed back with a value edited, and the host model
// after the refresh as the tool writes it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "../platform/TempFolder.h"
#include "PartSession.h"
#include "tools/session/SessionRun.h"

namespace {

using nlohmann::json;

class SessionRefreshTest : public ::testing::Test {
 protected:
  session::SessionResult Run(std::vector<std::string> arguments,
                             const std::vector<std::string>& settings = {"ParameterLevel=1", "TransferParameters=1"}) {
    for (const std::string& setting : settings) {
      arguments.push_back("--set");
      arguments.push_back(setting);
    }
    arguments.push_back("--output");
    arguments.push_back((folder_.Path() / "session.json").string());
    const session::ParsedOptions parsed = session::ParseArguments(arguments);
    EXPECT_TRUE(parsed.options) << parsed.error;
    return session::RunSession(parsed.options.value_or(session::SessionOptions{}), view_);
  }

  TempFolder folder_;
  QuietObserver view_;
};

const json& Bracket(const json& saved) { return saved.at("parts").at(0).at("children").at(0); }

double ParameterValue(const json& part, const std::string& name) {
  for (const json& parameter : part.at("parameters"))
    if (parameter.at("name") == name) return parameter.at("value").get<double>();
  ADD_FAILURE() << "no parameter " << name;
  return NAN;
}

std::map<std::string, json> FacesByKey(const json& part) {
  std::map<std::string, json> faces;
  for (const json& body : part.at("bodies"))
    for (const json& face : body.at("faces")) faces[face.at("key").get<std::string>()] = face;
  return faces;
}

int Begins(const json& saved) {
  int begins = 0;
  for (const json& event : saved.at("events")) begins += event.at("type") == "begin" ? 1 : 0;
  return begins;
}

TEST_F(SessionRefreshTest, AnEditedDimensionIsWrittenBackAndFacesKeepTheirKeys) {
  const session::SessionResult first = Run({});
  ASSERT_EQ(first.hr, S_OK);
  const json before = json::parse(first.json);
  const session::SessionResult refreshed = Run({"--refresh", "--edit", "d0=120"});
  ASSERT_TRUE(refreshed.error.empty() && refreshed.refreshError.empty()) << refreshed.error << refreshed.refreshError;
  ASSERT_EQ(refreshed.hr, S_OK);
  const json after = json::parse(refreshed.json);

  // The bracket's length grows by 20 mm over a 60 x 10 mm section.
  EXPECT_NEAR(Bracket(after).at("volume").get<double>() - Bracket(before).at("volume").get<double>(), 12000, 1e-6);
  EXPECT_EQ(ParameterValue(Bracket(before), "d0"), 100);
  EXPECT_EQ(ParameterValue(Bracket(after), "d0"), 120);

  // Every face is still there under its key: the same kind of surface, and
  // the same surface unless it lies at the far end (x 100 or 95 before).
  const std::map<std::string, json> old = FacesByKey(Bracket(before));
  const std::map<std::string, json> now = FacesByKey(Bracket(after));
  ASSERT_EQ(now.size(), old.size());
  int moved = 0;
  for (const auto& [key, face] : old) {
    SCOPED_TRACE(key);
    ASSERT_EQ(now.count(key), 1u);
    const json& same = now.at(key);
    EXPECT_EQ(same.at("kind"), face.at("kind"));
    std::vector<double> shifted = face.at("reals").get<std::vector<double>>();
    for (double& value : shifted)
      if (value == 100 || value == 95) value += 20;
    const std::vector<double> reals = same.at("reals").get<std::vector<double>>();
    ASSERT_EQ(reals.size(), shifted.size());
    for (std::size_t i = 0; i < reals.size(); ++i) EXPECT_NEAR(reals[i], shifted[i], 1e-9) << i;
    moved += shifted != face.at("reals").get<std::vector<double>>() ? 1 : 0;
  }
  EXPECT_GT(moved, 0);

  // One output: the host model after the refresh, with both transfers' events.
  EXPECT_EQ(Begins(after), 2);
  ASSERT_TRUE(refreshed.refresh);
  EXPECT_EQ(refreshed.refresh->readAgain, std::vector<std::string>{"bracket"});
  EXPECT_TRUE(refreshed.refresh->reused.empty());
  EXPECT_EQ(session::FormatRefreshSummary(*refreshed.refresh), "read again: bracket; reused: none");

  // The output is the refreshed host model, and nothing else is left beside it.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"session.json"});
  std::ifstream file(folder_.Path() / "session.json");
  EXPECT_EQ(Bracket(json::parse(file)).at("volume"), Bracket(after).at("volume"));
}

TEST_F(SessionRefreshTest, ARefreshWithoutEditsChangesNothingAndASelectedPartIsReadAgain) {
  const session::SessionResult first = Run({});
  ASSERT_EQ(first.hr, S_OK);
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--refresh"}, std::vector<std::string>{"--refresh", "--selective", "bracket"}}) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const session::SessionResult refreshed = Run(arguments);
    ASSERT_EQ(refreshed.hr, S_OK);
    const json after = json::parse(refreshed.json);
    EXPECT_EQ(Bracket(after).at("volume"), Bracket(json::parse(first.json)).at("volume"));
    EXPECT_EQ(FacesByKey(Bracket(after)).size(), FacesByKey(Bracket(json::parse(first.json))).size());
    ASSERT_TRUE(refreshed.refresh);
    EXPECT_EQ(refreshed.refresh->readAgain, std::vector<std::string>{"bracket"});
  }
}

TEST_F(SessionRefreshTest, AnEditOfAValueTheHostDoesNotHoldIsAOneLineError) {
  const session::SessionResult result = Run({"--refresh", "--edit", "d0=120", "--edit", "D0=5"});
  EXPECT_EQ(result.refreshError, "--edit: the host holds no value named \"D0\"");
  EXPECT_EQ(result.refreshError.find('\n'), std::string::npos);
  EXPECT_FALSE(result.refresh);
  // Only the first transfer ran, and the output, which holds only a
  // refreshed host model, was not written.
  EXPECT_EQ(Begins(json::parse(result.json)), 1);
  EXPECT_TRUE(std::filesystem::is_empty(folder_.Path()));
}

// The sample assembly's host parts: the brackets [4] and [5], the pins [6,2]
// and [6,3] of the sub-assembly [6], a part without geometry (the
// placeholder), and in geometry mode 2 the assembly's own bodies.
constexpr const char* kBracket4 = "[4]@#$%=bracket[4]";
constexpr const char* kBracket5 = "[5]@#$%=bracket[5]";
constexpr const char* kSubassembly = "[6]@#$%=subassembly[6]";
constexpr const char* kPin2 = "[6,2]@#$%=pin[6,2]";
constexpr const char* kPin3 = "[6,3]@#$%=pin[6,3]";
constexpr const char* kPlaceholder = "@#$%=PEPIPlaceholder";
constexpr const char* kAssembly = "assembly";
using Names = std::vector<std::string>;

// A selective update is judged by one rule in every geometry mode: a
// sub-assembly's path is refused whether or not the mode gave it a part of
// its own (mode 3 does), and so is the assembly's own part (mode 2 makes
// one). The summary lists each host part once, though the update makes two
// parts without geometry for each part left out and, in mode 3, one more for
// a sub-assembly beside the part it is read into; and it lists nothing as
// reused that the first transfer made no part of.
TEST_F(SessionRefreshTest, ASelectiveRefreshIsJudgedAlikeInEveryGeometryMode) {
  struct Refused {
    const char* path;
    std::string error;
  };
  const std::string made = " (it made [4], [5], [6,2], [6,3])";
  const Refused refused[] = {
      {"[6]", "--selective: [6] is a sub-assembly; select its parts by their own paths ([6,2], [6,3])"},
      {"[9]", "--selective: the first transfer made no part at the component path [9]" + made},
      {"assembly", "--selective: the first transfer made no part at the component path assembly" + made},
  };
  struct Listed {
    int mode;
    const char* path;  // none for a whole refresh
    Names readAgain;
    Names reused;
  };
  const Listed listed[] = {
      {0, "[4]", {kBracket4}, {kBracket5, kPin2, kPin3}},
      {0, "[6,2]", {kPin2}, {kBracket4, kBracket5, kPin3}},
      {0, nullptr, {kBracket4, kBracket5, kPin2, kPin3}, {}},
      {1, "[4]", {kBracket4}, {kBracket5, kPin2, kPin3}},
      {1, "[6,2]", {kPin2}, {kBracket4, kBracket5, kPin3}},
      {1, nullptr, {kBracket4, kBracket5, kPin2, kPin3}, {}},
      {2, "[4]", {kAssembly, kBracket4}, {kBracket5, kPin2, kPin3}},
      {2, "[6,2]", {kAssembly, kPin2}, {kBracket4, kBracket5, kPin3}},
      {2, nullptr, {kAssembly, kBracket4, kBracket5, kPin2, kPin3}, {}},
      {3, "[4]", {kBracket4, kSubassembly}, {kBracket5, kPin2, kPin3, kPlaceholder}},
      {3, "[6,2]", {kSubassembly, kPin2}, {kBracket4, kBracket5, kPin3, kPlaceholder}},
      {3, nullptr, {kBracket4, kBracket5, kSubassembly, kPin2, kPin3, kPlaceholder}, {}},
  };
  for (int mode = 0; mode <= 3; ++mode) {
    const std::string setting = "GeometryMode=" + std::to_string(mode);
    for (const Refused& c : refused) {
      SCOPED_TRACE(setting + ", --selective " + c.path);
      const session::SessionResult result =
          Run({"--model", "sample:assembly", "--refresh", "--selective", c.path}, {setting});
      EXPECT_EQ(result.refreshError, c.error);
      EXPECT_FALSE(result.refresh);
    }
  }
  for (const Listed& c : listed) {
    const std::string setting = "GeometryMode=" + std::to_string(c.mode);
    SCOPED_TRACE(setting + ", --selective " + (c.path ? c.path : "(none)"));
    Names arguments{"--model", "sample:assembly", "--refresh"};
    if (c.path) arguments.insert(arguments.end(), {"--selective", c.path});
    const session::SessionResult result = Run(arguments, {setting});
    ASSERT_EQ(result.refreshError, "");
    ASSERT_EQ(result.hr, S_OK);
    ASSERT_TRUE(result.refresh);
    EXPECT_EQ(result.refresh->readAgain, c.readAgain);
    EXPECT_EQ(result.refresh->reused, c.reused);
  }
}

// The names of the host parts that carry a model's data, in the host's order.
void CollectDataParts(const json& part, Names& names) {
  if (part.at("made") == "AttachGeometry" || part.at("made") == "AttachSharedGeometry")
    names.push_back(part.at("name").get<std::string>());
  if (part.contains("children"))
    for (const json& child : part.at("children")) CollectDataParts(child, names);
}

// A part that shares the geometry of another instance read in the refresh
// was read again with it: a whole refresh lists every host part read again.
TEST_F(SessionRefreshTest, APartSharingAnotherInstancesGeometryIsListedAsReadAgain) {
  for (int mode = 0; mode <= 3; ++mode) {
    SCOPED_TRACE("GeometryMode=" + std::to_string(mode));
    const session::SessionResult result =
        Run({"--model", DataFile("assembly.step"), "--refresh"},
            {"GeometryMode=" + std::to_string(mode), "ShareInstanceGeometry=1"});
    ASSERT_EQ(result.hr, S_OK);
    ASSERT_TRUE(result.refresh);
    const json after = json::parse(result.json);
    Names parts;
    for (const json& part : after.at("parts")) CollectDataParts(part, parts);
    ASSERT_NE(result.json.find("AttachSharedGeometry"), std::string::npos) << "the fixture shares a part's geometry";
    EXPECT_EQ(result.refresh->readAgain, parts);
    EXPECT_TRUE(result.refresh->reused.empty());
  }
}

TEST(SessionRefreshArguments, EditsAndSelectedPartsBelongToARefresh) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  const Case cases[] = {
      {{"--refresh", "--edit", "d0=120", "--edit", "WEIGHT=-2.5e1", "--selective", "bracket"}, ""},
      {{"--edit", "d0=120"}, "--edit and --selective need --refresh"},
      {{"--selective", "bracket"}, "--edit and --selective need --refresh"},
      {{"--refresh", "--edit", "d0"}, "--edit takes NAME=VALUE, not \"d0\""},
      {{"--refresh", "--edit", "=4"}, "--edit takes NAME=VALUE, not \"=4\""},
      {{"--refresh", "--edit", "d0=12mm"}, "--edit d0: \"12mm\" is no number the tool reads (it reads decimal numbers, such as 45, -2.5 or 1e3)"},
      {{"--refresh", "--edit", "d0="}, "--edit d0: \"\" is no number the tool reads (it reads decimal numbers, such as 45, -2.5 or 1e3)"},
      {{"--refresh", "--edit"}, "--edit needs a value"},
      {{"--refresh", "--selective", ""}, "--selective needs a component path"},
  };
  for (const Case& c : cases) {
    const session::ParsedOptions parsed = session::ParseArguments(c.arguments);
    EXPECT_EQ(parsed.error, c.error) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(parsed.options.has_value(), c.error.empty());
  }
  const session::SessionOptions options = *session::ParseArguments(cases[0].arguments).options;
  EXPECT_TRUE(options.refresh);
  ASSERT_EQ(options.edits.size(), 2u);
  EXPECT_EQ(options.edits[1].name, "WEIGHT");
  EXPECT_EQ(options.edits[1].value, -25);
  EXPECT_EQ(options.selectedParts, std::vector<std::string>{"bracket"});
}

}  // namespace
