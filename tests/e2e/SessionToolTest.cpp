// The session tool's path end to end: a whole session on the built-in
// sample, as the host and the CAD program run it, and the tool's handling of
// its command line.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <fstream>
#include <functional>
#include <tuple>
#include <utility>
#include <nlohmann/json.hpp>

#include "PartSession.h"
#include "platform/TextConversion.h"
#include "sim/host/MessageTexts.h"
#include "tools/session/SessionHelp.h"
#include "tools/session/SessionRun.h"
#include "tools/session/SettingRules.h"
#include "sim/creo/BuiltinModels.h"
#include "sim/creo/Session.h"
#include "tools/session/NoBodyReason.h"
#include "SessionToolRunner.h"
#include "tests/common/UniqueTempFolder.h"

namespace {

class Quiet : public session::SessionObserver {
 public:
  void OnProgress(unsigned int total, unsigned int phase, const std::u16string&) override {
    seen.push_back("progress " + std::to_string(total) + " " + std::to_string(phase));
  }
  void OnWarning(const std::u16string& text) override { seen.push_back("warning " + platform::ToUtf8(text)); }
  void OnError(const std::u16string& text) override { seen.push_back("error " + platform::ToUtf8(text)); }
  std::vector<std::string> seen;
};

class SessionToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeUniqueTempFolder("qx-e2e-tool-");
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  session::SessionOptions Options(std::vector<std::string> arguments) {
    arguments.push_back("--output");
    arguments.push_back((folder_ / "session.json").string());
    const session::ParsedOptions parsed = session::ParseArguments(arguments);
    EXPECT_TRUE(parsed.options) << parsed.error;
    return parsed.options.value_or(session::SessionOptions{});
  }

  std::filesystem::path folder_;
  Quiet view;
};

std::string Text(std::u16string_view key) { return platform::ToUtf8(*simhost::MessageText(key)); }
std::u16string HostText(std::u16string_view key) { return std::u16string(*simhost::MessageText(key)); }

TEST_F(SessionToolTest, TheSampleIsTransferredAndItsOutputWritten) {
  const session::SessionResult result = session::RunSession(Options({"--set", "GeometryMode=3"}), view);
  ASSERT_TRUE(result.error.empty()) << result.error;
  EXPECT_EQ(result.hr, S_OK);
  EXPECT_TRUE(result.errors.empty());
  EXPECT_EQ(view.seen, (std::vector<std::string>{"progress 0 0", "progress 95 0", "progress 100 100"}));

  // The file on disk is what the host model saved.
  std::ifstream file(result.outputPath);
  ASSERT_TRUE(file) << result.outputPath;
  const nlohmann::json saved = nlohmann::json::parse(file);
  ASSERT_EQ(saved["parts"].size(), 1u);
  const nlohmann::json& root = saved["parts"][0];
  EXPECT_EQ(root["name"], "bracket.prt") << "the part the host made is named with the document name";
  ASSERT_EQ(root["children"].size(), 1u);
  EXPECT_EQ(root["children"][0]["name"], "bracket");
  EXPECT_EQ(root["children"][0]["documentName"], "bracket.prt");

  // The events in the order the host received them, up to the save.
  std::vector<std::string> events;
  for (const nlohmann::json& event : saved["events"]) events.push_back(event["type"]);
  EXPECT_EQ(events, (std::vector<std::string>{"progress", "begin", "end", "progress"}));
  EXPECT_EQ(saved["events"][1]["document"], "bracket.prt");
  EXPECT_EQ(saved["events"][3]["text"], Text(u"PI_MSG_TRANSFER"));

  ASSERT_TRUE(result.summary);
  EXPECT_EQ(result.summary->parts, 1);
  EXPECT_EQ(result.summary->bodies, 0);
}

TEST_F(SessionToolTest, DocumentChoices) {
  session::SessionResult result = session::RunSession(Options({"--set", "GeometryMode=3", "--active"}), view);
  EXPECT_EQ(result.hr, S_OK);
  result = session::RunSession(Options({"--set", "GeometryMode=3", "--doc", "bracket.prt"}), view);
  EXPECT_EQ(result.hr, S_OK);
  result = session::RunSession(Options({"--set", "GeometryMode=3", "--doc", "bracket.drw"}), view);
  EXPECT_EQ(result.hr, E_FAIL);
  EXPECT_EQ(result.errors, (std::vector<std::u16string>{HostText(u"PI_ERR_ACT_DOC")}));
}

TEST_F(SessionToolTest, TheFacetModesWriteEachMeshWithItsVerticesAndTriangles) {
  for (const char* mode : {"GeometryMode=1", "GeometryMode=2"}) {
    SCOPED_TRACE(mode);
    const session::SessionResult result = session::RunSession(Options({"--set", mode}), view);
    ASSERT_EQ(result.hr, S_OK);
    std::ifstream file(result.outputPath);
    const nlohmann::json saved = nlohmann::json::parse(file);
    const nlohmann::json& faces = saved["parts"][0]["children"][0]["bodies"][0]["faces"];
    ASSERT_FALSE(faces.empty());
    for (const nlohmann::json& face : faces) {
      EXPECT_EQ(face["kind"], 12800);
      EXPECT_FALSE(face["facets"]["vertices"].empty());
      EXPECT_FALSE(face["facets"]["triangles"].empty());
    }
  }
}

// The phases are timed on every run (--timings only prints them): a STEP
// file's read is part of opening it, the mass properties of mode 0 and the
// save are apart from the transfer.
TEST_F(SessionToolTest, EachPhaseOfTheSessionIsTimed) {
  const std::string step = DataFile("brep-plate-sheet.step");
  session::SessionResult result = session::RunSession(Options({"--model", step, "--timings"}), view);
  ASSERT_EQ(result.hr, S_OK);
  const session::SessionTimings& t = result.timings;
  EXPECT_GT(t.read, 0);
  EXPECT_GT(t.open, t.read) << "opening builds the model after reading the file";
  EXPECT_GT(t.transfer, 0);
  EXPECT_GT(t.massProperties, 0);
  EXPECT_GT(t.save, 0);

  result = session::RunSession(Options({"--set", "GeometryMode=1"}), view);
  ASSERT_EQ(result.hr, S_OK);
  EXPECT_EQ(result.timings.read, 0) << "a sample is built, not read";
  EXPECT_GT(result.timings.open, 0);
  EXPECT_EQ(result.timings.massProperties, 0) << "the facet modes send no mass properties";
  EXPECT_TRUE(session::ParseArguments({"--timings"}).options->timings);
}

TEST_F(SessionToolTest, ProblemsBeforeTheSessionAreOneLineErrors) {
  session::SessionOptions options = Options({"--model", (folder_ / "missing.step").string()});
  EXPECT_EQ(session::RunSession(options, view).error, "model file not found: " + (folder_ / "missing.step").string());
  options.model = "sample:gearbox";
  EXPECT_NE(session::RunSession(options, view).error.find("unknown sample"), std::string::npos);
  options = Options({});
  options.output = (folder_ / "no" / "such" / "out.json").string();
  EXPECT_NE(session::RunSession(options, view).error.find("output folder not found"), std::string::npos);
  EXPECT_TRUE(view.seen.empty());
}

// Runs an action at the session's first progress event: the model is open
// and the module started, nothing is transferred yet.
class AtFirstProgress : public Quiet {
 public:
  explicit AtFirstProgress(std::function<void()> action) : action_(std::move(action)) {}
  void OnProgress(unsigned int total, unsigned int phase, const std::u16string& text) override {
    if (action_) std::exchange(action_, nullptr)();
    Quiet::OnProgress(total, phase, text);
  }

 private:
  std::function<void()> action_;
};

// A failure the run meets on the way says which it was, in one line.
TEST_F(SessionToolTest, AFailedRunSaysWhyInOneLine) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::function<void()> duringTheRun;
    std::string failure;
  };
  const std::filesystem::path gone = folder_ / "gone";
  const Case cases[] = {
      {"the faces can't be meshed",
       {"--set", "GeometryMode=1"},
       [] { sim::Session::Get().Failures().FailFrom("ProPartTessellate", PRO_TK_GENERAL_ERROR); },
       "no body was transferred: the faces could not be meshed for geometry mode 1"},
      {"the output's folder is removed",
       {"--output", (gone / "out.json").string()},
       [gone] { std::filesystem::remove_all(gone); },
       // The save goes to the folder judged, held open: not to another of its path.
       "the host could not save its model: cannot write " + (gone / "out.json").string() +
           ": no file can be made in its folder " + gone.string() + " (deleted): No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::create_directories(gone);
    session::ParsedOptions parsed = session::ParseArguments(c.arguments);
    ASSERT_TRUE(parsed.options) << parsed.error;
    if (parsed.options->output == "session.json") parsed.options->output = (folder_ / "session.json").string();
    AtFirstProgress observer(c.duringTheRun);
    const session::SessionResult result = session::RunSession(*parsed.options, observer);
    EXPECT_TRUE(result.error.empty()) << result.error;
    EXPECT_TRUE(FAILED(result.hr));
    EXPECT_EQ(result.failure, c.failure);
  }
  EXPECT_EQ(NamesIn(folder_), std::vector<std::string>{}) << "nothing was written";
}

TEST(SessionArguments, EverySettingCanBeGivenAndEveryMistakeIsNamed) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  const Case cases[] = {
      {{"--set", "GeometryMode=3", "--set", "ParameterKeys=d;-x", "--set", "ReservedFlagC=-2"}, ""},
      {{"--set", "Geometrymode=3"}, "unknown setting \"Geometrymode\""},
      {{"--set", "GeometryMode=three"}, "setting GeometryMode takes 0, 1, 2 or 3, not \"three\""},
      {{"--set", "GeometryMode=3x"}, "setting GeometryMode takes 0, 1, 2 or 3, not \"3x\""},
      {{"--set", "GeometryMode=4"}, "setting GeometryMode takes 0, 1, 2 or 3, not \"4\""},
      {{"--set", "SplineFaceKind=2147483647"}, "setting SplineFaceKind takes 0, 1 or 2, not \"2147483647\""},
      {{"--set", "MixedBodyChoice=16"}, "setting MixedBodyChoice takes 0 to 15, not \"16\""},
      {{"--set", "TransferSolidBodies=-1"}, "setting TransferSolidBodies takes 0 or 1, not \"-1\""},
      {{"--set", "ReservedFlagA=2147483647"}, ""},
      {{"--set", "GeometryMode"}, "--set takes NAME=VALUE, not \"GeometryMode\""},
      {{"--set"}, "--set needs a value"},
      {{"--model"}, "--model needs a value"},
      {{"--doc", "a.prt", "--active"}, "give one of --doc and --active"},
      {{"--active", "--doc", "a.prt"}, "give one of --doc and --active"},
      {{"--frobnicate"}, "unknown argument \"--frobnicate\""},
      // An option given once at most, given again, is refused, not the last one taken.
      {{"--model", "a.step", "--model", "b.step"}, "--model is given more than once; give it once"},
      {{"--output", "a.json", "--set", "GeometryMode=3", "--output", "b.json"},
       "--output is given more than once; give it once"},
      {{"--doc", "a.prt", "--doc", "b.prt"}, "--doc is given more than once; give it once"},
      {{"--model", "sample:nope"}, "unknown sample \"nope\" (the samples are sample:bracket and sample:assembly)"},
      // "--" ends the options; the tool takes no other arguments.
      {{"--timings", "--"}, ""},
      {{"--", "--timings"}, "unexpected argument \"--timings\" (the tool takes no arguments besides its options)"},
      {{"--model", "--", "x.step"}, "--model needs a value"},
      // The first mistake is named.
      {{"--frobnicate", "--model", "a.step", "--model", "b.step"}, "unknown argument \"--frobnicate\""},
      {{"--refresh", "--edit", "bracket:d1=4", "--edit", "a:b:d1=-2"}, ""},
      {{"--refresh", "--edit", ":d1=4"}, "--edit takes MODEL:NAME=VALUE, not \":d1=4\""},
      {{"--refresh", "--edit", "bracket:=4"}, "--edit takes MODEL:NAME=VALUE, not \"bracket:=4\""},
      {{"--refresh", "--edit", "bracket:d1=x"},
       "--edit bracket:d1: \"x\" is no number the tool reads (it reads decimal numbers, such as 45, -2.5 or 1e3)"},
      {{"--probe-evaluators", "--set", "GeometryMode=0"}, ""},
  };
  for (const Case& c : cases) {
    const session::ParsedOptions parsed = session::ParseArguments(c.arguments);
    EXPECT_EQ(parsed.error, c.error) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(parsed.options.has_value(), c.error.empty());
    EXPECT_FALSE(parsed.help);
  }
  const session::ParsedOptions qualified =
      session::ParseArguments({"--refresh", "--edit", "bracket:d1=4", "--edit", "a:b:d1=-2", "--edit", "d0=1"});
  ASSERT_TRUE(qualified.options);
  const std::vector<session::ValueEdit>& edits = qualified.options->edits;
  ASSERT_EQ(edits.size(), 3u);
  EXPECT_EQ(std::tie(edits[0].model, edits[0].name, edits[0].value), std::make_tuple("bracket", "d1", 4.0));
  EXPECT_EQ(std::tie(edits[1].model, edits[1].name, edits[1].value), std::make_tuple("a:b", "d1", -2.0));
  EXPECT_EQ(std::tie(edits[2].model, edits[2].name, edits[2].value), std::make_tuple("", "d0", 1.0));
  const session::ParsedOptions parsed =
      session::ParseArguments({"--set", "ParameterKeys=d;-x", "--set", "TransferParameters=1"});
  EXPECT_EQ(parsed.options->settings.parameterKeys, u"d;-x");
  EXPECT_EQ(parsed.options->settings.transferParameters, 1);
  EXPECT_FALSE(parsed.options->probeEvaluators);
  EXPECT_TRUE(session::ParseArguments({"--probe-evaluators"}).options->probeEvaluators);

  // Every setting name reaches its own value and no other: each is set to
  // the smallest and the largest value it takes (a text for a text) on its
  // own.
  const auto values = [](const simhost::SettingsValues& settings) {
    std::vector<std::string> all;
    simhost::SettingsValues::ForEach(settings, [&](const auto& field) {
      if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::u16string>) {
        all.push_back(platform::ToUtf8(field));
      } else {
        all.push_back(std::to_string(field));
      }
    });
    return all;
  };
  const std::vector<std::string> defaults = values(simhost::SettingsValues{});
  const std::vector<std::string>& names = session::SettingNames();
  ASSERT_EQ(names.size(), defaults.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    const session::SettingRule* rule = session::FindSettingRule(names[i]);
    ASSERT_TRUE(rule) << names[i];
    for (const int limit : {rule->low, rule->high}) {
      const std::string value = rule->text ? "a;b" : std::to_string(limit);
      simhost::SettingsValues settings;
      EXPECT_EQ(session::ApplySetting(settings, names[i], value), "") << names[i];
      std::vector<std::string> expected = defaults;
      expected[i] = value;
      EXPECT_EQ(values(settings), expected) << names[i];
    }
  }

  // The help names every setting with its default.
  const std::string help = session::SettingsHelp();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string shown = names[i] + "=" + (defaults[i].empty() || names[i].ends_with("Keys") ? "\"" + defaults[i] + "\"" : defaults[i]);
    EXPECT_NE(help.find("  " + shown + " "), std::string::npos) << shown;
  }
}

// A number is read whole, with its sign; a setting of any integer takes
// every 32-bit one; a value a double can't hold is named as such.
TEST(SessionArguments, NumbersAreReadWholeAndWhatADoubleCantHoldIsNamed) {
  struct Setting {
    std::string assignment;
    std::string error;
  };
  const Setting settings[] = {
      {"ReservedFlagA=-2147483648", ""},
      {"ReservedFlagB=2147483647", ""},
      {"ReservedFlagC=-2147483648", ""},
      {"ReservedFlagA=-2147483649", "setting ReservedFlagA takes -2147483648 to 2147483647, not \"-2147483649\""},
      {"ReservedFlagC=2147483648", "setting ReservedFlagC takes -2147483648 to 2147483647, not \"2147483648\""},
      {"GeometryMode=+3", ""},
      {"GeometryMode=+-3", "setting GeometryMode takes 0, 1, 2 or 3, not \"+-3\""},
      {"GeometryMode=++3", "setting GeometryMode takes 0, 1, 2 or 3, not \"++3\""},
      {"GeometryMode=+", "setting GeometryMode takes 0, 1, 2 or 3, not \"+\""},
      {"GeometryMode= 3", "setting GeometryMode takes 0, 1, 2 or 3, not \" 3\""},
  };
  for (const Setting& c : settings) {
    const session::ParsedOptions parsed = session::ParseArguments({"--set", c.assignment});
    EXPECT_EQ(parsed.error, c.error) << c.assignment;
  }
  EXPECT_EQ(session::ParseArguments({"--set", "ReservedFlagA=-2147483648"}).options->settings.reservedFlagA,
            std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(session::ParseArguments({"--set", "GeometryMode=+3"}).options->settings.geometryMode, 3);

  struct Edit {
    std::string assignment;
    double value;
    std::string error;
  };
  const std::string kNotRead = "is no number the tool reads (it reads decimal numbers, such as 45, -2.5 or 1e3)";
  const Edit edits[] = {
      {"d1=+45", 45, ""},
      {"bracket:d1=+4.5e1", 45, ""},
      {"d1=-45", -45, ""},
      // The smallest a double holds, below its normal range.
      {"d1=5e-324", 5e-324, ""},
      {"d1=1.7976931348623157e308", 1.7976931348623157e308, ""},
      {"d1=1e-400", 0, "--edit d1: 1e-400 is too small for a double: it underflows to 0"},
      {"d1=-2e-324", 0, "--edit d1: -2e-324 is too small for a double: it underflows to 0"},
      {"bracket:d1=1e400", 0, "--edit bracket:d1: 1e400 is too large for a double: it overflows to infinity"},
      {"d1=-1.8e308", 0, "--edit d1: -1.8e308 is too large for a double: it overflows to -infinity"},
      {"d1=nan", 0, "--edit d1 takes a finite number, not \"nan\""},
      {"d1=+inf", 0, "--edit d1 takes a finite number, not \"+inf\""},
      {"d1=-infinity", 0, "--edit d1 takes a finite number, not \"-infinity\""},
      // Forms the tool does not read are said as such, not as numbers that
      // are not finite.
      {"d1=0x10", 0, "--edit d1: \"0x10\" " + kNotRead},
      {"d1=+-45", 0, "--edit d1: \"+-45\" " + kNotRead},
      {"d1=1,5", 0, "--edit d1: \"1,5\" " + kNotRead},
      {"d1=", 0, "--edit d1: \"\" " + kNotRead},
  };
  for (const Edit& c : edits) {
    const session::ParsedOptions parsed = session::ParseArguments({"--refresh", "--edit", c.assignment});
    EXPECT_EQ(parsed.error, c.error) << c.assignment;
    if (c.error.empty() && parsed.options) {
      EXPECT_EQ(parsed.options->edits.at(0).value, c.value) << c.assignment;
    }
  }
}

// --help anywhere before "--" asks for the help, whatever mistakes the line
// holds besides; after "--" it is no option.
TEST(SessionArguments, HelpIsAskedForAnywhereBeforeTheEndOfTheOptions) {
  const std::vector<std::vector<std::string>> help = {
      {"--help"},
      {"-h"},
      {"--frobnicate", "--help"},
      {"--set", "GeometryMode=9", "--help"},
      {"--model", "a.step", "--model", "b.step", "-h"},
      {"--model", "--help"},
      {"--edit", "d1=1", "--help", "--", "x"},
  };
  for (const std::vector<std::string>& arguments : help) {
    const session::ParsedOptions parsed = session::ParseArguments(arguments);
    EXPECT_TRUE(parsed.help) << ::testing::PrintToString(arguments);
    EXPECT_FALSE(parsed.options);
  }
  EXPECT_FALSE(session::ParseArguments({"--", "--help"}).help);
}

// The help describes every option the parser takes, each on a line of its
// own that begins with it, and every setting, each with its default, what
// it does and the values it takes.
TEST(SessionArguments, TheHelpDescribesEveryOptionAndSetting) {
  const std::string usage = session::Usage();
  ASSERT_FALSE(session::CommandLineOptions().empty());
  for (const session::CommandLineOption& option : session::CommandLineOptions()) {
    const std::string name(option.name);
    SCOPED_TRACE(name);
    // The parser takes it: a value option with a value, a flag alone.
    if (option.take) {
      std::vector<std::string> arguments = {name};
      if (!option.value.empty()) arguments.push_back("x");
      EXPECT_FALSE(session::ParseArguments(arguments).error.starts_with("unknown argument"));
    }
    if (!option.alias.empty()) {
      EXPECT_EQ(session::ParseArguments({std::string(option.alias)}).help, name == "--help");
    }
    std::string spelled = option.alias.empty() ? name : std::string(option.alias) + ", " + name;
    if (!option.value.empty()) spelled += " " + std::string(option.value);
    const std::size_t at = usage.find("\n  " + spelled + (option.value.empty() ? " " : ""));
    ASSERT_NE(at, std::string::npos) << usage;
    // What it does follows it, line by line: on its line (or on the next,
    // when the option is long), each further line under the first.
    EXPECT_FALSE(option.help.empty());
    std::size_t from = at + 3 + spelled.size();
    for (std::size_t start = 0, end = 0; end != std::string_view::npos; start = end + 1) {
      end = option.help.find('\n', start);
      const std::string line(option.help.substr(start, end - start));
      EXPECT_NE(line.find_first_not_of(' '), std::string::npos) << "a blank line of " << name;
      const std::size_t found = usage.find(line, from);
      ASSERT_NE(found, std::string::npos) << line;
      const std::string between = usage.substr(from, found - from);
      EXPECT_EQ(between.find_first_not_of(" \n"), std::string::npos) << between;
      EXPECT_LE(std::count(between.begin(), between.end(), '\n'), 1) << between;
      EXPECT_TRUE(between.ends_with("  ")) << between;
      from = found + line.size();
    }
    // An option given once at most is said to be.
    if (option.once) {
      EXPECT_NE(usage.substr(usage.rfind("\n--")).find(name), std::string::npos) << usage;
    }
  }
  // A word the parser takes as no option is none.
  EXPECT_TRUE(session::ParseArguments({"--models"}).error.starts_with("unknown argument"));

  const std::string help = session::SettingsHelp();
  ASSERT_EQ(session::SettingRules().size(), session::SettingNames().size());
  for (const session::SettingRule& rule : session::SettingRules()) {
    SCOPED_TRACE(rule.name);
    const std::size_t at = help.find("\n  " + rule.name + "=");
    ASSERT_NE(at, std::string::npos) << help;
    EXPECT_FALSE(rule.meaning.empty());
    // Its lines, up to the next setting's, hold what it does and its values.
    std::size_t end = at + 1;
    while ((end = help.find("\n  ", end)) != std::string::npos && help[end + 3] == ' ') ++end;
    std::string entry = help.substr(at + 1, std::min(end, help.size() - 1) - at - 1);
    for (std::size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
      end = rule.meaning.find('\n', start);
      EXPECT_NE(entry.find(rule.meaning.substr(start, end - start)), std::string::npos) << entry;
    }
    EXPECT_TRUE(entry.ends_with("(" + session::AllowedValues(rule) + ")")) << entry;
  }
}

// What each MixedBodyChoice keeps, as the help says it, is what the module
// keeps of the bracket, which holds a solid, a sheet and curves.
TEST_F(SessionToolTest, EachMixedBodyChoiceKeepsWhatTheHelpSays) {
  const std::string choices = session::MixedBodyChoices();
  EXPECT_NE(session::FindSettingRule("MixedBodyChoice")->meaning.find(choices), std::string::npos);
  const std::map<std::string, int> kinds = {{"solid", 8}, {"sheet", 16}, {"curve", 17}};
  for (int choice = 0; choice <= 15; ++choice) {
    SCOPED_TRACE(choice);
    // "N a+b+c" in the help: the kinds it keeps.
    const std::string start = std::to_string(choice) + " ";
    std::size_t at = choices.find(start);
    while (at != 0 && at != std::string::npos && choices[at - 1] != ' ' && choices[at - 1] != '\n')
      at = choices.find(start, at + 1);
    ASSERT_NE(at, std::string::npos) << choices;
    const std::string words = choices.substr(at + start.size(), choices.find_first_of(",\n", at) - at - start.size());
    std::set<int> said;
    for (const auto& [word, kind] : kinds)
      if (words.find(word) != std::string::npos) said.insert(kind);
    if (said.empty()) {
      EXPECT_TRUE(words == "none" || words == "other") << words;
    }

    const session::SessionResult result = session::RunSession(
        Options({"--set", "TransferSurfaceBodies=1", "--set", "TransferLineBodies=1", "--set",
                 "MixedBodyChoice=" + std::to_string(choice)}),
        view);
    std::set<int> kept;
    const nlohmann::json saved = nlohmann::json::parse(result.json.empty() ? "{}" : result.json);
    for (const nlohmann::json& part : saved.value("parts", nlohmann::json::array()))
      for (const nlohmann::json& child : part.value("children", nlohmann::json::array()))
        for (const nlohmann::json& body : child.value("bodies", nlohmann::json::array()))
          kept.insert(body["kind"].get<int>());
    EXPECT_EQ(kept, said) << words;
  }
}

// Parts of mixed dimension that the mixed-dimension choice leaves out, and
// parts that hold only kinds the settings leave out, are both named, each
// with the setting that sends them.
TEST(NoBodyReason, NamesThePartsOfMixedDimensionAndTheChoiceThatKeepsThem) {
  sim::Session::Reset();
  sim::Session& cad = sim::Session::Get();
  sim::RegisterBuiltinModels(cad);
  ASSERT_TRUE(cad.Retrieve(u"bracket", PRO_MDL_PART));
  ASSERT_TRUE(cad.Retrieve(u"pin", PRO_MDL_PART));
  simhost::SettingsValues settings;
  settings.transferSolidBodies = 0;
  settings.transferSurfaceBodies = 1;
  settings.transferLineBodies = 1;
  EXPECT_EQ(session::NoBodyReason(settings),
            "bracket holds bodies of mixed dimension (sheets and curves), and the mixed-dimension choice "
            "MixedBodyChoice=0 keeps none of them; --set MixedBodyChoice=8 keeps sheets and curves; the settings "
            "leave out every kind of body pin holds: solids; --set TransferSolidBodies=1 sends them");
  // A choice that keeps a kind of the bracket's: it had a body to send.
  settings.mixedBodyChoice = 2;
  EXPECT_EQ(session::NoBodyReason(settings), "");
  sim::Session::Reset();
}

}  // namespace
