#include "tools/session/SessionOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <type_traits>

#include "platform/TextConversion.h"
#include "tools/session/SessionModel.h"
#include "tools/session/SettingRules.h"

namespace session {
namespace {

std::optional<std::int32_t> ParseInteger(const std::string& text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || at != end) return std::nullopt;
  return value;
}

// A finite number: a host value is never NaN or infinite.
std::optional<double> ParseNumber(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || at != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// [MODEL:]NAME=VALUE of an --edit; a one-line error. A value's name holds
// no ":", so the last one ends the model's name, which may hold any.
std::string ParseEdit(const std::string& assignment, std::vector<ValueEdit>& edits) {
  const std::size_t equals = assignment.find('=');
  const std::string target = assignment.substr(0, equals == std::string::npos ? 0 : equals);
  const std::size_t colon = target.rfind(':');
  ValueEdit edit;
  edit.model = colon == std::string::npos ? std::string() : target.substr(0, colon);
  edit.name = target.substr(colon == std::string::npos ? 0 : colon + 1);
  if (equals == std::string::npos || edit.name.empty() || (colon != std::string::npos && edit.model.empty()))
    return std::string("--edit takes ") + (colon == std::string::npos ? "" : "MODEL:") + "NAME=VALUE, not \"" +
           assignment + "\"";
  const std::optional<double> value = ParseNumber(assignment.substr(equals + 1));
  if (!value) return "--edit " + target + " takes a finite number, not \"" + assignment.substr(equals + 1) + "\"";
  edit.value = *value;
  edits.push_back(std::move(edit));
  return {};
}

// The options that take a value, and whether each may be given once only.
struct ValueOption {
  std::string_view name;
  bool once;
};
constexpr ValueOption kValueOptions[] = {{"--model", true}, {"--output", true}, {"--doc", true},
                                         {"--set", false},  {"--edit", false},  {"--selective", false}};

const ValueOption* FindValueOption(const std::string& argument) {
  for (const ValueOption& option : kValueOptions)
    if (option.name == argument) return &option;
  return nullptr;
}

// The one-line error of an option and its value; empty when taken.
std::string TakeValue(const std::string& option, const std::string& value, SessionOptions& options) {
  if (option == "--model") {
    if (value.empty()) return "--model needs a value";
    options.model = value;
    return SampleProblem(value);
  }
  if (option == "--output") {
    if (value.empty()) return "--output needs a value";
    options.output = value;
    return {};
  }
  if (option == "--doc") {
    options.documentName = value;
    options.document = SessionOptions::Document::Named;
    return {};
  }
  if (option == "--set") {
    const std::size_t equals = value.find('=');
    if (equals == std::string::npos || equals == 0) return "--set takes NAME=VALUE, not \"" + value + "\"";
    return ApplySetting(options.settings, value.substr(0, equals), value.substr(equals + 1));
  }
  if (option == "--edit") return ParseEdit(value, options.edits);
  if (value.empty()) return "--selective needs a component path";
  options.selectedParts.push_back(value);
  return {};
}

// The one-line error of an option without a value; empty when taken.
std::string TakeFlag(const std::string& argument, SessionOptions& options) {
  if (argument == "--refresh") {
    options.refresh = true;
  } else if (argument == "--probe-evaluators") {
    options.probeEvaluators = true;
  } else if (argument == "--timings") {
    options.timings = true;
  } else if (argument == "--active") {
    options.document = SessionOptions::Document::Active;
  } else {
    return "unknown argument \"" + argument + "\"";
  }
  return {};
}

bool IsHelp(const std::string& argument) { return argument == "--help" || argument == "-h"; }

bool Given(const std::vector<std::string>& given, std::string_view option) {
  return std::find(given.begin(), given.end(), option) != given.end();
}

}  // namespace

const std::vector<std::string>& SettingNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const SettingRule& rule : SettingRules()) all.push_back(rule.name);
    return all;
  }();
  return names;
}

std::string ApplySetting(simhost::SettingsValues& settings, const std::string& name, const std::string& value) {
  const SettingRule* rule = FindSettingRule(name);
  if (!rule) return "unknown setting \"" + name + "\"";
  std::size_t index = 0;
  std::string error;
  simhost::SettingsValues::ForEach(settings, [&](auto& field) {
    if (SettingNames()[index++] != name) return;
    if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::u16string>) {
      field = platform::ToUtf16(value);
    } else if (const auto number = ParseInteger(value); number && *number >= rule->low && *number <= rule->high) {
      field = *number;
    } else {
      error = "setting " + name + " takes " + AllowedValues(*rule) + ", not \"" + value + "\"";
    }
  });
  return error;
}

std::string SettingsHelp() {
  std::vector<std::string> defaults;
  const simhost::SettingsValues initial;
  simhost::SettingsValues::ForEach(initial, [&](const auto& field) {
    if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::u16string>) {
      defaults.push_back("\"" + platform::ToUtf8(field) + "\"");
    } else {
      defaults.push_back(std::to_string(field));
    }
  });
  std::string help = "settings (--set NAME=VALUE), with their defaults:\n";
  for (std::size_t i = 0; i < SettingRules().size(); ++i) {
    const SettingRule& rule = SettingRules()[i];
    std::string line = "  " + rule.name + "=" + defaults[i];
    line.resize(std::max<std::size_t>(line.size() + 1, 32), ' ');
    help += line + rule.meaning + " (" + AllowedValues(rule) + ")\n";
  }
  return help;
}

std::string Usage() {
  return "usage: qxpe-session [OPTION]...\n"
         "Runs a whole transfer session on a model, as the host and the CAD program would, and writes\n"
         "the host's output.\n"
         "  --model MODEL         the model to transfer: sample:bracket or sample:assembly (built in),\n"
         "                        or a STEP file (.step, .stp); sample:bracket when not given\n"
         "  --output FILE         the host's output (JSON), session.json when not given; never the\n"
         "                        model; an existing file (or the file a link names) is replaced whole\n"
         "  --set NAME=VALUE      a setting of the host (listed below); a later one of the same NAME wins\n"
         "  --doc NAME            the document the host names for the transfer; without --doc or\n"
         "                        --active the host asks the module for the active document's name\n"
         "  --active              the host names no document: the module takes the one shown\n"
         "  --probe-evaluators    the host asks every face, edge and curve evaluator when it saves and\n"
         "                        writes the answers beside the entity\n"
         "  --timings             prints the wall time of each phase after the summary\n"
         "  --refresh             after the first transfer, a refresh from the streams the host kept\n"
         "  --edit [MODEL:]NAME=VALUE\n"
         "                        with --refresh: the host's value NAME (a dimension or parameter, as the\n"
         "                        host received it) changed before the refresh, in every instance of its\n"
         "                        model; when several models hold NAME, MODEL: names the one meant\n"
         "                        (bracket:d1=45, assembly:d0=6)\n"
         "  --selective PATH      with --refresh: a component read again in a selective update, by the\n"
         "                        path its host part's name begins with ([6,2] for [6,2]@#$%=pin[6,2])\n"
         "  -h, --help            prints this help and exits, wherever it stands before --\n"
         "  --                    ends the options; the tool takes no other arguments\n"
         "--model, --output and --doc are given once at most, and --doc or --active, not both.\n";
}

ParsedOptions ParseArguments(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  SessionOptions options;
  std::string error;
  std::vector<std::string> given;
  const auto fail = [&error](std::string problem) {
    if (error.empty()) error = std::move(problem);
  };
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnded) {
      fail("unexpected argument \"" + argument + "\" (the tool takes no arguments besides its options)");
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (IsHelp(argument)) {
      parsed.help = true;
    } else if (const ValueOption* option = FindValueOption(argument)) {
      if (i + 1 >= arguments.size() || arguments[i + 1] == "--" || IsHelp(arguments[i + 1])) {
        fail(argument + " needs a value");
        continue;
      }
      const std::string& value = arguments[++i];
      if (option->once && Given(given, argument)) {
        fail(argument + " is given more than once; give it once");
        continue;
      }
      given.push_back(argument);
      fail(TakeValue(argument, value, options));
    } else {
      given.push_back(argument);
      fail(TakeFlag(argument, options));
    }
  }
  if (parsed.help) return parsed;
  if (Given(given, "--doc") && Given(given, "--active")) fail("give one of --doc and --active");
  if (!options.refresh && (!options.edits.empty() || !options.selectedParts.empty()))
    fail("--edit and --selective need --refresh");
  if (!error.empty()) {
    parsed.error = error;
    return parsed;
  }
  parsed.options = std::move(options);
  return parsed;
}

}  // namespace session
