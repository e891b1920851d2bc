#include "tools/session/SessionOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <type_traits>

#include "platform/TextConversion.h"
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

// NAME=VALUE of an --edit; a one-line error.
std::string ParseEdit(const std::string& assignment, std::vector<ValueEdit>& edits) {
  const std::size_t equals = assignment.find('=');
  if (equals == std::string::npos || equals == 0) return "--edit takes NAME=VALUE, not \"" + assignment + "\"";
  const std::optional<double> value = ParseNumber(assignment.substr(equals + 1));
  if (!value) return "--edit " + assignment.substr(0, equals) + " takes a finite number, not \"" + assignment.substr(equals + 1) + "\"";
  edits.push_back({assignment.substr(0, equals), *value});
  return {};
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
  return "usage: qxpe-session [--model sample:bracket|sample:assembly|FILE.step] [--set NAME=VALUE]...\n"
         "                    [--output FILE.json] [--doc NAME|--active] [--probe-evaluators] [--timings]\n"
         "                    [--refresh [--edit NAME=VALUE]... [--selective PATH]...]\n"
         "  --selective PATH    a component read again in a selective update, by the path\n"
         "                      its host part's name begins with ([6,2] for [6,2]@#$%=pin[6,2])\n";
}

ParsedOptions ParseArguments(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  SessionOptions options;
  bool documentGiven = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const auto value = [&](std::string* out) {
      if (i + 1 >= arguments.size()) {
        parsed.error = argument + " needs a value";
        return false;
      }
      *out = arguments[++i];
      return true;
    };
    if (argument == "--help" || argument == "-h") {
      parsed.help = true;
      return parsed;
    }
    if (argument == "--model") {
      if (!value(&options.model)) return parsed;
      if (options.model.empty()) {
        parsed.error = "--model needs a value";
        return parsed;
      }
    } else if (argument == "--output") {
      if (!value(&options.output)) return parsed;
      if (options.output.empty()) {
        parsed.error = "--output needs a value";
        return parsed;
      }
    } else if (argument == "--set") {
      std::string assignment;
      if (!value(&assignment)) return parsed;
      const std::size_t equals = assignment.find('=');
      if (equals == std::string::npos || equals == 0) {
        parsed.error = "--set takes NAME=VALUE, not \"" + assignment + "\"";
        return parsed;
      }
      parsed.error = ApplySetting(options.settings, assignment.substr(0, equals), assignment.substr(equals + 1));
      if (!parsed.error.empty()) return parsed;
    } else if (argument == "--refresh") {
      options.refresh = true;
    } else if (argument == "--edit") {
      std::string assignment;
      if (!value(&assignment)) return parsed;
      parsed.error = ParseEdit(assignment, options.edits);
      if (!parsed.error.empty()) return parsed;
    } else if (argument == "--selective") {
      std::string part;
      if (!value(&part)) return parsed;
      if (part.empty()) {
        parsed.error = "--selective needs a component path";
        return parsed;
      }
      options.selectedParts.push_back(part);
    } else if (argument == "--probe-evaluators") {
      options.probeEvaluators = true;
    } else if (argument == "--timings") {
      options.timings = true;
    } else if (argument == "--doc" || argument == "--active") {
      if (documentGiven) {
        parsed.error = "give one of --doc and --active";
        return parsed;
      }
      documentGiven = true;
      if (argument == "--active") {
        options.document = SessionOptions::Document::Active;
      } else {
        if (!value(&options.documentName)) return parsed;
        options.document = SessionOptions::Document::Named;
      }
    } else {
      parsed.error = "unknown argument \"" + argument + "\"";
      return parsed;
    }
  }
  if (!options.refresh && (!options.edits.empty() || !options.selectedParts.empty())) {
    parsed.error = "--edit and --selective need --refresh";
    return parsed;
  }
  parsed.options = std::move(options);
  return parsed;
}

}  // namespace session
