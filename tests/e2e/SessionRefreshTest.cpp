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
  session::SessionResult Run(std::vector<std::string> arguments) {
    for (const char* setting : {"ParameterLevel=1", "TransferParameters=1"}) {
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
      {{"--refresh", "--edit", "d0=12mm"}, "--edit d0 takes a finite number, not \"12mm\""},
      {{"--refresh", "--edit", "d0="}, "--edit d0 takes a finite number, not \"\""},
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
