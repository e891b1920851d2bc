/*
 * Turns the tool's arguments into SessionOptions through one table of options. Each entry has a
 * take function that writes its value into the options and returns a one-line error.
 * ParseArguments looks each argument up by name or alias and, when the option takes a value,
 * consumes the next argument as that value. It rejects a second use of a once-only option and
 * keeps only the first error. After the loop it checks the combinations and fills in the default
 * output; ApplySetting matches a setting name to a SettingsValues field by position.
 */
#include "tools/session/SessionOptions.h"

#include <algorithm>
#include <filesystem>
#include <type_traits>

#include "platform/TextConversion.h"
#include "platform/Utf8Sequence.h"
#include "tools/session/NumberText.h"
#include "tools/session/SessionModel.h"
#include "tools/session/SettingRules.h"

namespace session {
namespace {

// Why the value of an --edit of the target is no number the host can hold;
// empty when it is one.
std::string EditValueProblem(const std::string& target, const std::string& text, NumberReading::Fault fault) {
  // Each reading fault maps to its own message; None gives the empty string that the caller treats
  // as success.
  switch (fault) {
    case NumberReading::Fault::None:
      return {};
    case NumberReading::Fault::NotANumber:
      return "--edit " + target + ": \"" + text +
             "\" is no number the tool reads (it reads decimal numbers, such as 45, -2.5 or 1e3)";
    case NumberReading::Fault::NotFinite:
      return "--edit " + target + " takes a finite number, not \"" + text + "\"";
    case NumberReading::Fault::Overflows:
      // The sign comes from the text's leading '-', so "-1e400" reads as overflowing to -infinity
      // and "1e400" to infinity.
      return "--edit " + target + ": " + text + " is too large for a double: it overflows to " +
             (text.starts_with('-') ? "-infinity" : "infinity");
    case NumberReading::Fault::Underflows:
      return "--edit " + target + ": " + text + " is too small for a double: it underflows to 0";
  }
  // Reached only when the fault holds a value outside the listed enumerators.
  return {};
}

// [MODEL:]NAME=VALUE of an --edit. A value's name holds no ":", so the last
// one ends the model's name, which may hold any.
std::string TakeEdit(const std::string& assignment, SessionOptions& options) {
  const std::size_t equals = assignment.find('=');
  // Without '=', the target is empty, so the name is empty and the error below fires.
  const std::string target = assignment.substr(0, equals == std::string::npos ? 0 : equals);
  // Example: "a:b:d1=45" gives the target "a:b:d1", model "a:b" and name "d1"; "d1=45" has no
  // colon, so the model stays empty.
  const std::size_t colon = target.rfind(':');
  ValueEdit edit;
  edit.model = colon == std::string::npos ? std::string() : target.substr(0, colon);
  edit.name = target.substr(colon == std::string::npos ? 0 : colon + 1);
  edit.given = assignment;
  // Rejects a missing '=', an empty name ("bracket:=3") and an empty model (":d1=3"); the message
  // shows MODEL: only when a colon was given.
  if (equals == std::string::npos || edit.name.empty() || (colon != std::string::npos && edit.model.empty()))
    return std::string("--edit takes ") + (colon == std::string::npos ? "" : "MODEL:") + "NAME=VALUE, not \"" +
           assignment + "\"";
  // Everything after the first '=' is the value, so "d1=1=2" hands "1=2" to ReadNumber, which
  // judges it.
  const std::string text = assignment.substr(equals + 1);
  const NumberReading number = ReadNumber(text);
  if (std::string problem = EditValueProblem(target, text, number.fault); !problem.empty()) return problem;
  edit.value = number.value;
  options.edits.push_back(std::move(edit));
  return {};
}

std::string TakeModel(const std::string& value, SessionOptions& options) {
  if (value.empty()) return "--model needs a value";
  options.model = value;
  // The model is stored even for an unknown sample; ParseArguments then drops all options because
  // the error is not empty.
  return SampleProblem(value);
}

std::string TakeOutput(const std::string& value, SessionOptions& options) {
  if (value.empty()) return "--output needs a value";
  options.output = value;
  return {};
}

std::string TakeDocument(const std::string& value, SessionOptions& options) {
  // The host names the document in wide text, which would carry U+FFFD for
  // such a byte: another name than the one given.
  if (!platform::IsUtf8(value)) return "--doc takes UTF-8 text, not \"" + value + "\"";
  options.documentName = value;
  // --doc and --active each overwrite this field; giving both is refused after the loop, so the
  // later one never decides.
  options.document = SessionOptions::Document::Named;
  return {};
}

std::string TakeSetting(const std::string& value, SessionOptions& options) {
  const std::size_t equals = value.find('=');
  // equals == 0 refuses an empty name such as "=5"; an empty value still reaches ApplySetting,
  // which judges it.
  if (equals == std::string::npos || equals == 0) return "--set takes NAME=VALUE, not \"" + value + "\"";
  return ApplySetting(options.settings, value.substr(0, equals), value.substr(equals + 1));
}

std::string TakeActive(const std::string&, SessionOptions& options) {
  options.document = SessionOptions::Document::Active;
  return {};
}

// An option without a value that switches the option's field on.
template <bool SessionOptions::*kField>
std::string SwitchOn(const std::string&, SessionOptions& options) {
  options.*kField = true;
  return {};
}

std::string TakeSelection(const std::string& value, SessionOptions& options) {
  if (value.empty()) return "--selective needs a component path";
  options.selectedParts.push_back(value);
  return {};
}

// The alias is compared only when it is non-empty; otherwise an empty argument would match the
// first option without an alias.
const CommandLineOption* FindOption(const std::string& argument) {
  for (const CommandLineOption& option : CommandLineOptions())
    if (option.name == argument || (!option.alias.empty() && option.alias == argument)) return &option;
  return nullptr;
}

bool IsHelp(const std::string& argument) {
  const CommandLineOption* option = FindOption(argument);
  return option && option->name == "--help";
}

bool Given(const std::vector<std::string>& given, std::string_view option) {
  return std::find(given.begin(), given.end(), option) != given.end();
}

}  // namespace

const std::vector<CommandLineOption>& CommandLineOptions() {
  // Built once on first use, and its order is the usage order. A null take marks --help and --,
  // which ParseArguments handles before it would call take.
  static const std::vector<CommandLineOption> options = {
      {"--model", "", "MODEL", true, TakeModel,
       "the model to transfer: sample:bracket or sample:assembly (built in),\n"
       "or a STEP file (.step, .stp); sample:bracket when not given"},
      {"--output", "", "FILE", true, TakeOutput,
       "the host's output (JSON); when not given, the file that the variable\n"
       "QX_SESSION_DEFAULT_OUTPUT names (a run makes its folder, one level),\n"
       "else session.json; never the model; an existing file (or the file a\n"
       "link names) is replaced whole; /dev/stdout (or /dev/stderr) is written\n"
       "through that stream, and the progress and summary then go to the\n"
       "standard error"},
      {"--set", "", "NAME=VALUE", false, TakeSetting,
       "a setting of the host (listed below); a later one of the same NAME wins"},
      {"--doc", "", "NAME", true, TakeDocument,
       "the document the host names for the transfer; without --doc or\n"
       "--active the host asks the module for the active document's name"},
      {"--active", "", "", false, TakeActive, "the host names no document: the module takes the one shown"},
      {"--probe-evaluators", "", "", false, SwitchOn<&SessionOptions::probeEvaluators>,
       "the host asks every face, edge and curve evaluator when it saves and\n"
       "writes the answers beside the entity"},
      {"--timings", "", "", false, SwitchOn<&SessionOptions::timings>,
       "prints the wall time of each phase after the summary"},
      {"--refresh", "", "", false, SwitchOn<&SessionOptions::refresh>,
       "after the first transfer, a refresh from the streams the host kept"},
      {"--edit", "", "[MODEL:]NAME=VALUE", false, TakeEdit,
       "with --refresh: the host's value NAME (a dimension or parameter, as the\n"
       "host received it) changed before the refresh, in every instance of its\n"
       "model; when several models hold NAME, MODEL: names the one meant\n"
       "(bracket:d1=45, assembly:d0=6); one edit per value"},
      {"--selective", "", "PATH", false, TakeSelection,
       "with --refresh: a component read again in a selective update, by the\n"
       "path its host part's name begins with ([6,2] for [6,2]@#$%=pin[6,2])"},
      {"--help", "-h", "", false, nullptr, "prints this help and exits, wherever it stands before --"},
      {"--", "", "", false, nullptr, "ends the options; the tool takes no other arguments"},
  };
  return options;
}

const std::vector<std::string>& SettingNames() {
  // Built once from SettingRules, in their order; ApplySetting relies on this order matching the
  // order in which ForEach visits the fields.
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
  // index counts the fields as ForEach visits them, so only the field at the same position as the
  // name in SettingNames is set.
  simhost::SettingsValues::ForEach(settings, [&](auto& field) {
    if (SettingNames()[index++] != name) return;
    if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::u16string>) {
      // A text field takes any UTF-8. A number field needs a 32-bit integer from rule->low to
      // rule->high inclusive; otherwise the message lists the allowed values.
      if (platform::IsUtf8(value))
        field = platform::ToUtf16(value);
      else
        error = "setting " + name + " takes " + AllowedValues(*rule) + ", not \"" + value + "\"";
    } else if (const auto number = ReadInt32(value); number && *number >= rule->low && *number <= rule->high) {
      field = *number;
    } else {
      error = "setting " + name + " takes " + AllowedValues(*rule) + ", not \"" + value + "\"";
    }
  });
  return error;
}

ParsedOptions ParseArguments(const std::vector<std::string>& arguments, const std::string& defaultOutput) {
  ParsedOptions parsed;
  SessionOptions options;
  std::string error;
  std::vector<std::string> given;
  // Only the first problem is kept, but the loop runs on, so a later --help is still seen.
  const auto fail = [&error](std::string problem) {
    if (error.empty()) error = std::move(problem);
  };
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const CommandLineOption* option = optionsEnded ? nullptr : FindOption(argument);
    if (optionsEnded) {
      fail("unexpected argument \"" + argument + "\" (the tool takes no arguments besides its options)");
    } else if (!option) {
      fail("unknown argument \"" + argument + "\"");
    } else if (option->name == "--") {
      optionsEnded = true;
    } else if (option->name == "--help") {
      parsed.help = true;
    } else {
      std::string value;
      if (!option->value.empty()) {
        if (i + 1 >= arguments.size() || arguments[i + 1] == "--" || IsHelp(arguments[i + 1])) {
          fail(argument + " needs a value");
          continue;
        }
        // The next argument is consumed even if it looks like an option: "--output --timings"
        // writes to a file named "--timings".
        value = arguments[++i];
      }
      // The repeat check runs after the value is consumed, so a refused repeat's value is skipped
      // rather than read as an option.
      if (option->once && Given(given, argument)) {
        fail(argument + " is given more than once; give it once");
        continue;
      }
      given.push_back(argument);
      fail(option->take(value, options));
    }
  }
  // Help returns with no options and no error, whatever else the line held.
  if (parsed.help) return parsed;
  if (Given(given, "--doc") && Given(given, "--active")) fail("give one of --doc and --active");
  // An edit or a selection without --refresh is refused even when --refresh's absence is the only
  // problem.
  if (!options.refresh && (!options.edits.empty() || !options.selectedParts.empty()))
    fail("--edit and --selective need --refresh");
  // On any error the options stay empty, as ParsedOptions promises.
  if (!error.empty()) {
    parsed.error = error;
    return parsed;
  }
  if (!Given(given, "--output") && !defaultOutput.empty()) {
    options.output = defaultOutput;
    // Example: "out/session.json" gives the folder "out", while "session.json" gives "", which
    // makes no folder.
    options.outputFolder = std::filesystem::path(defaultOutput).parent_path().string();
  }
  parsed.options = std::move(options);
  return parsed;
}

}  // namespace session
