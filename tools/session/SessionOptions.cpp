#include "tools/session/SessionOptions.h"

#include <charconv>
#include <type_traits>

#include "platform/TextConversion.h"

namespace session {
namespace {

// In the order of SettingsValues::ForEach.
const std::vector<std::string> kSettingNames = {
    "TransferSolidBodies",  "TransferSurfaceBodies", "TransferLineBodies",          "ReservedFlagA",
    "ParameterLevel",       "ParameterKeys",         "ItemNameSelections",          "ItemNameKeys",
    "LayerSelections",      "LayerKeys",             "SplineFaceKind",              "TransferMaterials",
    "SmartUpdate",          "TransferParameters",    "Analysis2D",                  "MixedBodyChoice",
    "TransferCoordinateSystems", "TransferWorkPoints", "ReservedFlagB",             "ShareInstanceGeometry",
    "ReservedFlagC",        "SplitDisjointBodies",   "GeometryMode",                "EvaluatorTessellation",
    "CoordinateSystemKeys",
};

std::optional<std::int32_t> ParseInteger(const std::string& text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || at != end) return std::nullopt;
  return value;
}

std::optional<double> ParseNumber(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || at != end) return std::nullopt;
  return value;
}

// NAME=VALUE of an --edit; a one-line error.
std::string ParseEdit(const std::string& assignment, std::vector<ValueEdit>& edits) {
  const std::size_t equals = assignment.find('=');
  if (equals == std::string::npos || equals == 0) return "--edit takes NAME=VALUE, not \"" + assignment + "\"";
  const std::optional<double> value = ParseNumber(assignment.substr(equals + 1));
  if (!value) return "--edit " + assignment.substr(0, equals) + " takes a number, not \"" + assignment.substr(equals + 1) + "\"";
  edits.push_back({assignment.substr(0, equals), *value});
  return {};
}

}  // namespace

const std::vector<std::string>& SettingNames() { return kSettingNames; }

std::string ApplySetting(simhost::SettingsValues& settings, const std::string& name, const std::string& value) {
  std::size_t index = 0;
  std::string error = "unknown setting \"" + name + "\"";
  simhost::SettingsValues::ForEach(settings, [&](auto& field) {
    if (kSettingNames[index++] != name) return;
    if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::u16string>) {
      field = platform::ToUtf16(value);
      error.clear();
    } else if (const auto number = ParseInteger(value)) {
      field = *number;
      error.clear();
    } else {
      error = "setting " + name + " takes an integer, not \"" + value + "\"";
    }
  });
  return error;
}

std::string Usage() {
  return "usage: qxpe-session [--model sample:bracket|sample:assembly|FILE.step] [--set NAME=VALUE]...\n"
         "                    [--output FILE.json] [--doc NAME|--active] [--probe-evaluators] [--timings]\n"
         "                    [--refresh [--edit NAME=VALUE]... [--selective PART]...]\n";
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
        parsed.error = "--selective needs a part name";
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
